# Batched compiling: each target's sources are compiled a few at a time as one file, which reads
# the Qt, GoogleTest and our own headers once per batch instead of once per source.
#
# CMake's own unity build writes absolute paths into its batch files, so a clone in another folder
# compiles different text and misses the compiler cache. These batches name each source from the
# top of the tree, the same text in every clone.
set(VANTOR_BATCH_SIZE 8)

# Sources that would clash with their batch (a file-local name used by a neighbour too) compile on
# their own. A target that sets UNITY_BUILD OFF is not batched at all.
function(vantor_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(vantor_write_batch target number files)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(content "// Compiled as one: ${target}, batch ${number}.\n")
  foreach(file ${files})
    string(APPEND content "#include \"${file}\"\n")
  endforeach()
  set(batch ${binary_dir}/${target}_batches/batch_${number}.cpp)
  # Written only when missing or changed, so a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
  target_sources(${target} PRIVATE ${batch})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  foreach(file ${files})
    set_source_files_properties(${CMAKE_SOURCE_DIR}/${file} TARGET_DIRECTORY ${target}
      PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
endfunction()

function(vantor_batch_sources target)
  get_target_property(type ${target} TYPE)
  get_target_property(unity ${target} UNITY_BUILD)
  if(NOT VANTOR_UNITY OR type STREQUAL "INTERFACE_LIBRARY" OR unity STREQUAL "OFF")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(files "")
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE path)
    cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${path} NORMALIZE in_tree)
    cmake_path(IS_PREFIX CMAKE_BINARY_DIR ${path} NORMALIZE in_build)
    if(NOT in_tree OR in_build)
      continue()
    endif()
    get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(alone)
      continue()
    endif()
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
    list(APPEND files ${relative})
  endforeach()

  set(number 0)
  set(batch "")
  foreach(file ${files})
    list(APPEND batch ${file})
    list(LENGTH batch count)
    if(count EQUAL VANTOR_BATCH_SIZE)
      vantor_write_batch(${target} ${number} "${batch}")
      math(EXPR number "${number} + 1")
      set(batch "")
    endif()
  endforeach()
  # A last batch of one is just that source.
  list(LENGTH batch count)
  if(count GREATER 1)
    vantor_write_batch(${target} ${number} "${batch}")
  endif()
endfunction()
