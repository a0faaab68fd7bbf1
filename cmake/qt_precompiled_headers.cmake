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
  vantor_warnings(${name})
endfunction()

if(VANTOR_USE_PCH)
  vantor_pch_holder(vantor_widget_pch "Qt6::Widgets" "${VANTOR_WIDGET_PCH_HEADERS}")
endif()

function(vantor_reuse_pch target holder)
  if(VANTOR_USE_PCH AND TARGET ${holder})
    target_precompile_headers(${target} REUSE_FROM ${holder})
  endif()
endfunction()
