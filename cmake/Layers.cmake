# Each layer is one static library made of every source file in its folder,
# so adding a file needs no edit here.
function(velmar_layer name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  if(NOT _src)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${name} STATIC ${_src})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

# A GoogleTest executable of every test file in a folder.
function(velmar_gtest name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT _src)
    return()
  endif()
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE VELMAR_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures" VELMAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${VELMAR_TEST_HOME}
    PROPERTIES ENVIRONMENT "HOME=${VELMAR_TEST_HOME};XDG_CONFIG_HOME=${VELMAR_TEST_HOME}/.config;LC_ALL=C.UTF-8"
    DISCOVERY_TIMEOUT 60)
endfunction()

# One Qt Test executable per test file in a folder, run on the offscreen platform.
function(velmar_qtest prefix dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp)
  foreach(f ${_src})
    get_filename_component(base ${f} NAME_WE)
    set(t ${prefix}_${base})
    add_executable(${t} ${f})
    target_link_libraries(${t} PRIVATE ${ARGN} Qt6::Test)
    target_include_directories(${t} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_compile_definitions(${t} PRIVATE VELMAR_FIXTURES="${PROJECT_SOURCE_DIR}/tests/fixtures" VELMAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    # Each program gets a home of its own: the tests run side by side and
    # keep settings (recent files) there.
    set(home ${VELMAR_TEST_HOME}/${t})
    file(MAKE_DIRECTORY ${home}/.config ${home}/run)
    file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    add_test(NAME ${t} COMMAND ${t} WORKING_DIRECTORY ${home})
    set_tests_properties(${t} PROPERTIES ENVIRONMENT
      "QT_QPA_PLATFORM=offscreen;HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_RUNTIME_DIR=${home}/run;ASAN_OPTIONS=detect_leaks=0;QT_QUICK_BACKEND=software")
    if(t IN_LIST VELMAR_X11_TESTS)
      velmar_x11_test(${t})
    endif()
  endforeach()
endfunction()

# The same program once more on a real X server with a window manager
# (scripts/x11-test.sh), for what the offscreen platform cannot show:
# pointer crossing, tips, popups, shortcuts, focus. Such runs go one at a
# time with nothing else running (a loaded machine delays the window
# manager); skipped where the X tools are missing.
function(velmar_x11_test t)
  set(home ${VELMAR_TEST_HOME}/${t}_x11)
  file(MAKE_DIRECTORY ${home}/.config ${home}/run)
  file(CHMOD ${home}/run DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
  add_test(NAME ${t}_x11 COMMAND ${PROJECT_SOURCE_DIR}/scripts/x11-test.sh $<TARGET_FILE:${t}> WORKING_DIRECTORY ${home})
  set_tests_properties(${t}_x11 PROPERTIES
    ENVIRONMENT "HOME=${home};XDG_CONFIG_HOME=${home}/.config;XDG_RUNTIME_DIR=${home}/run;ASAN_OPTIONS=detect_leaks=0"
    LABELS x11 RUN_SERIAL TRUE SKIP_RETURN_CODE 77 TIMEOUT 300)
endfunction()
