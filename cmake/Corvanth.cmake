# Shared helpers for the project's CMake files.

find_package(GTest REQUIRED)

# Under the sanitizers (-DCORVANTH_SANITIZE=ON) every test runs with these options: the first
# finding ends the program with its report, and the leaks that foreign libraries keep until exit
# are suppressed (tests/sanitize/lsan.supp). Programs that start the web engine add
# CORVANTH_WEB_ASAN_OPTIONS (corvanth_beside_browser_engine).
set(CORVANTH_ASAN_OPTIONS "abort_on_error=1:detect_leaks=1:check_initialization_order=1:strict_init_order=1")
# The web engine deletes some of its objects through a base of another size (Chromium is built
# for its own allocator, which does not check sized deletes); that is not ours to mend.
set(CORVANTH_WEB_ASAN_OPTIONS "${CORVANTH_ASAN_OPTIONS}:new_delete_type_mismatch=0")
set(CORVANTH_SANITIZER_ENV
    "ASAN_OPTIONS=${CORVANTH_ASAN_OPTIONS}"
    "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
    "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp:print_suppressions=0")
# The same for the tests registered without corvanth_add_test and for programs run by hand:
# `. build-asan/sanitizer.env` before ctest.
if(CORVANTH_SANITIZE)
    list(TRANSFORM CORVANTH_SANITIZER_ENV REPLACE "^([A-Z_]+)=(.*)$" "export \\1='\\2'" OUTPUT_VARIABLE exports)
    list(JOIN exports "\n" exports)
    file(WRITE ${PROJECT_BINARY_DIR}/sanitizer.env "${exports}\n")
endif()

# corvanth_add_test(NAME name SOURCES ... LIBS ... [ENV k=v ...] [TIMEOUT s] [LABELS ...])
# One GoogleTest program registered with CTest. GUI programs run on Qt's offscreen platform.
function(corvanth_add_test)
    cmake_parse_arguments(T "" "NAME;TIMEOUT" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    # GoogleTest's main is a static archive member: a program with its own main keeps that one.
    target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 600)
    endif()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set_tests_properties(${T_NAME} PROPERTIES
        TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANTH_SOURCE_DIR=${PROJECT_SOURCE_DIR};CORVANTH_BUILD_DIR=${PROJECT_BINARY_DIR};${T_ENV}")
    if(CORVANTH_SANITIZE)
        set_property(TEST ${T_NAME} APPEND PROPERTY ENVIRONMENT ${CORVANTH_SANITIZER_ENV})
    endif()
    if(T_LABELS)
        set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}")
    endif()
endfunction()

# corvanth_headers(target [AS path] [FILES header ...]): the include root that the target gives
# itself and those that link it holds this folder alone, as <path> (by default the folder's name:
# "wcl/Window.h"). So a file sees the headers of its own target and of what that target links,
# and no other: including a header of a layer above is a build error. With FILES the root holds
# only the headers named, under the same <path>: a widget-free core that shares its folder with
# its windows sees its own headers and not the windows'.
function(corvanth_headers target)
    cmake_parse_arguments(H "" "AS" "FILES" ${ARGN})
    if(NOT H_AS)
        cmake_path(GET CMAKE_CURRENT_SOURCE_DIR FILENAME H_AS)
    endif()
    set(root ${PROJECT_BINARY_DIR}/include/${target})
    if(H_FILES)
        # Made afresh, so that a header taken off the list is no longer visible.
        file(REMOVE_RECURSE ${root})
        file(MAKE_DIRECTORY ${root}/${H_AS})
        foreach(header IN LISTS H_FILES)
            file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR}/${header} ${root}/${H_AS}/${header} SYMBOLIC)
        endforeach()
        # For the layering test: an include by bare name is found beside the including file
        # whatever the root holds, so the test reads the core's files for such includes.
        set_target_properties(${target} PROPERTIES CORVANTH_OWN_HEADERS "${H_FILES}"
                                                   CORVANTH_OWN_FOLDER ${CMAKE_CURRENT_SOURCE_DIR})
    else()
        cmake_path(GET H_AS PARENT_PATH parent)
        file(MAKE_DIRECTORY ${root}/${parent})
        file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${H_AS} SYMBOLIC)
    endif()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# corvanth_beside_browser_engine(target): a test program or benchmark that creates browser
# controls finds the browser engine module beside itself (the program itself finds it in the
# installed layout, src/program/CMakeLists.txt), so it gets a link to the module there (made
# when the build is generated, so it always names the module last built) and builds the module
# with it. Without the web engine it does nothing.
function(corvanth_beside_browser_engine target)
    if(TARGET corvanth_browser_engine)
        add_dependencies(${target} corvanth_browser_engine)
        get_property(module GLOBAL PROPERTY CORVANTH_BROWSER_ENGINE_FILE)
        cmake_path(GET module FILENAME name)
        file(CREATE_LINK ${module} ${CMAKE_CURRENT_BINARY_DIR}/${name} SYMBOLIC)
        if(CORVANTH_SANITIZE AND TEST ${target})
            set_property(TEST ${target} APPEND PROPERTY ENVIRONMENT
                         "ASAN_OPTIONS=${CORVANTH_WEB_ASAN_OPTIONS}")
        endif()
    endif()
endfunction()
