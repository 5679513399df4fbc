# Helpers shared by every folder's build file.
include(GoogleTest)

# quillon_add_library(name DIR folder LIBS deps... [EXCLUDE files...]): a static library of every
# source in a folder tree but the excluded ones (paths relative to the folder).
# A folder with no sources yet gives an interface library, so that others can link it already.
function(quillon_add_library name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  foreach(excluded ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources ${ARG_DIR}/${excluded})
  endforeach()
  if(sources)
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${ARG_DIR}/*.h)
    add_library(${name} STATIC ${sources} ${headers})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARG_LIBS})
  endif()
endfunction()

# Tests run with Qt on the offscreen platform and with sanitizer options that let
# allocation failures come back as null instead of aborting.
set(QUILLON_TEST_ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen"
  "ASAN_OPTIONS=allocator_may_return_null=1:detect_leaks=1"
  "UBSAN_OPTIONS=print_stacktrace=1")
set(QUILLON_TEST_BIN ${CMAKE_BINARY_DIR}/tests/bin)

# quillon_add_gtest(name LABEL label SOURCES files... LIBS deps...): one GoogleTest program,
# its cases discovered into ctest under the label.
function(quillon_add_gtest name)
  cmake_parse_arguments(ARG "" "LABEL" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_TEST_BIN})
  # gtest_discover_tests cannot pass a list of variables: test.sh exports them instead.
  gtest_discover_tests(${name}
    PROPERTIES LABELS ${ARG_LABEL}
    DISCOVERY_TIMEOUT 60)
endfunction()

# quillon_add_qtest(file LABEL label LIBS deps...): one Qt Test program per source file.
function(quillon_add_qtest file)
  cmake_parse_arguments(ARG "" "LABEL" "LIBS" ${ARGN})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_support Qt6::Test)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUILLON_TEST_BIN})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${QUILLON_TEST_ENVIRONMENT}")
endfunction()

# quillon_add_benchmark(file LIBS deps...): one Google Benchmark program per source file.
function(quillon_add_benchmark file)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  get_filename_component(name ${file} NAME_WE)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

# The member names of the object `member` of a JSON text; none when it has no such object.
function(quillon_json_members out json member)
  set(names)
  string(JSON count ERROR_VARIABLE missing LENGTH "${json}" ${member})
  if(NOT missing AND count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      string(JSON name MEMBER "${json}" ${member} ${index})
      list(APPEND names ${name})
    endforeach()
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# quillon_add_resources(name FOLDER folder TABLES files... [PICTURES table]): a program's resources as
# an object library that only the program, and the tests that stand in for it, link; libraries hold
# code only, so that no program's resources shadow another's. The tables of the folder go under
# ":/resources/". The picture table (paint/generator/PictureTable.h) names what the generators draw
# at build time: the strips of the toolbars in "toolbars.json" (":/toolbars/<id>.png"), the icons
# (":/icons/<id>.png") and the bitmaps (":/bitmaps/<id>.bmp").
function(quillon_add_resources name)
  cmake_parse_arguments(ARG "" "FOLDER;PICTURES" "TABLES" ${ARGN})
  add_library(${name} OBJECT)
  target_link_libraries(${name} PRIVATE Qt6::Core)
  set(tables)
  foreach(table ${ARG_TABLES})
    list(APPEND tables ${ARG_FOLDER}/${table})
  endforeach()
  qt_add_resources(${name} ${name}_tables PREFIX /resources BASE ${ARG_FOLDER} FILES ${tables})
  if(NOT ARG_PICTURES)
    return()
  endif()

  # The file names drawn depend on the tables' ids: a change of either table configures again.
  set(drawn ${CMAKE_CURRENT_BINARY_DIR}/${name})
  set(toolbar_table ${ARG_FOLDER}/toolbars.json)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARG_PICTURES})
  file(READ ${ARG_PICTURES} pictures)
  set(strips)
  set(toolbar_argument)
  if("toolbars.json" IN_LIST ARG_TABLES)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${toolbar_table})
    set(toolbar_argument ${toolbar_table})
    file(READ ${toolbar_table} toolbars)
    string(JSON count LENGTH "${toolbars}")
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(index RANGE ${last})
        string(JSON id GET "${toolbars}" ${index} id)
        list(APPEND strips ${drawn}/toolbars/${id}.png)
      endforeach()
    endif()
  endif()
  set(icons)
  quillon_json_members(icon_ids "${pictures}" icons)
  foreach(id ${icon_ids})
    list(APPEND icons ${drawn}/icons/${id}.png)
  endforeach()
  if(strips OR icons)
    add_custom_command(
      OUTPUT ${strips} ${icons}
      COMMAND quillon_toolbar_images ${ARG_PICTURES} ${drawn} ${toolbar_argument}
      DEPENDS quillon_toolbar_images ${ARG_PICTURES} ${toolbar_argument}
      COMMENT "Drawing the toolbar pictures and icons of ${name}"
      VERBATIM)
  endif()
  if(strips)
    qt_add_resources(${name} ${name}_toolbars PREFIX /toolbars BASE ${drawn}/toolbars FILES ${strips})
  endif()
  if(icons)
    qt_add_resources(${name} ${name}_icons PREFIX /icons BASE ${drawn}/icons FILES ${icons})
  endif()

  set(bitmaps)
  quillon_json_members(bitmap_ids "${pictures}" bitmaps)
  foreach(id ${bitmap_ids})
    list(APPEND bitmaps ${drawn}/bitmaps/${id}.bmp)
  endforeach()
  if(bitmaps)
    add_custom_command(
      OUTPUT ${bitmaps}
      COMMAND quillon_shell_bitmaps ${ARG_PICTURES} ${drawn}/bitmaps
      DEPENDS quillon_shell_bitmaps ${ARG_PICTURES}
      COMMENT "Drawing the bitmaps of ${name}"
      VERBATIM)
    qt_add_resources(${name} ${name}_bitmaps PREFIX /bitmaps BASE ${drawn}/bitmaps FILES ${bitmaps})
  endif()
endfunction()
