# Precompiled Qt headers for the widget and test targets. Each set is compiled once, in a target
# of its own, and reused by every target that the helpers vantor_page_library() and
# vantor_add_test() make. GCC only: clang refuses a header precompiled with other macros.
option(VANTOR_PCH "Precompile the Qt headers of the widget and test targets (GCC)" ON)
set(VANTOR_USE_PCH OFF)
if(VANTOR_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT VANTOR_BUILD_FUZZ)
  set(VANTOR_USE_PCH ON)
endif()

set(VANTOR_WIDGET_PCH_HEADERS
  <QByteArray> <QString> <QStringList> <QList> <QObject> <QTimer> <QDir> <QFile>
  <QWidget> <QDialog> <QApplication> <QPainter> <QPushButton> <QLabel> <QComboBox> <QLineEdit>
  <QVBoxLayout> <QHBoxLayout> <QGridLayout> <QSlider> <QGroupBox> <QRadioButton> <QScrollBar>
  <QMessageBox>)

# A target that only holds a precompiled header set; `libraries` give its include paths and macros.
function(vantor_pch_holder name libraries headers)
  # Written only when missing or changed, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}_anchor.cpp CONTENT "// precompiled headers only\n")
  add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}_anchor.cpp)
  target_link_libraries(${name} PRIVATE ${libraries})
  target_precompile_headers(${name} PRIVATE ${headers})
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  vantor_warnings(${name})
endfunction()

set(VANTOR_CORE_PCH_HEADERS
  <QByteArray> <QString> <QStringList> <QList> <QObject> <QTimer> <QVariant> <QHash> <QMap>
  <algorithm> <array> <cstdint> <functional> <memory> <optional> <vector>)

function(vantor_reuse_pch target holder)
  if(VANTOR_USE_PCH AND TARGET ${holder})
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()

# Which Qt `target` compiles against (Widgets, Core or nothing): through its own libraries or what
# they pass on for compiling (a library's private, link-only ones don't count).
function(vantor_qt_used_by target out)
  set(result "")
  get_target_property(pending ${target} LINK_LIBRARIES)
  if(NOT pending)
    set(pending "")
  endif()
  set(visited "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST visited OR current MATCHES "^\\$<" OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND visited ${current})
    if(current STREQUAL "Qt6::Widgets")
      set(result Widgets)
      break()
    elseif(current MATCHES "^Qt6::")
      set(result Core)
    endif()
    get_target_property(imported ${current} IMPORTED)
    if(NOT imported)
      get_target_property(passed_on ${current} INTERFACE_LINK_LIBRARIES)
      if(passed_on)
        list(APPEND pending ${passed_on})
      endif()
    endif()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Every other target of ours that compiles against Qt takes the widget or the core set, which saves
# each of its objects the second or two of reading the Qt headers again. Called once the whole
# tree is read, so the target's libraries are all known.
function(vantor_default_pch target)
  if(NOT VANTOR_USE_PCH)
    return()
  endif()
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  if(reused OR own)
    return()
  endif()
  vantor_qt_used_by(${target} qt)
  if(qt STREQUAL "Widgets")
    target_precompile_headers(${target} REUSE_FROM vantor_widget_pch)
  elseif(qt STREQUAL "Core")
    target_precompile_headers(${target} REUSE_FROM vantor_core_pch)
  endif()
endfunction()

if(VANTOR_USE_PCH)
  vantor_pch_holder(vantor_widget_pch "Qt6::Widgets" "${VANTOR_WIDGET_PCH_HEADERS}")
  vantor_pch_holder(vantor_core_pch "Qt6::Core" "${VANTOR_CORE_PCH_HEADERS}")
endif()
