# Build helpers shared by every module: one place for warnings, precompiled headers,
# test environment and the export list of the computation libraries.

set(ZOV_SHARED_DIR "${CMAKE_SOURCE_DIR}/../shared" CACHE PATH
    "Folder with the outside data used by tests (proj-dk definitions and the like)")

# Our own code builds warning-free; third-party headers come in as system includes.
function(zov_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wno-error=deprecated-declarations)
endfunction()

function(zov_setup_pch)
    # Qt headers dominate the compile time of the desktop code, so they are precompiled,
    # but once: a precompiled Qt header is some 380 MB in a sanitizer build, and one per
    # target filled the disk. Every Qt target reuses the header of zov_qt_pch, which has
    # the same flags (all code is PIC, Qt6::Widgets' definitions).
    set(ZOV_QT_PCH_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>
        <string> <string_view> <vector> <map> <memory> <algorithm>
        CACHE INTERNAL "")
    if(ZOV_BUILD_GUI)
        set(src "${CMAKE_BINARY_DIR}/zov_qt_pch.cpp")
        file(WRITE "${src}.in" "// Carries the shared precompiled Qt header.\n")
        configure_file("${src}.in" "${src}" COPYONLY)
        add_library(zov_qt_pch OBJECT "${src}")
        target_link_libraries(zov_qt_pch PRIVATE Qt6::Widgets)
        zov_warnings(zov_qt_pch)
        target_precompile_headers(zov_qt_pch PRIVATE ${ZOV_QT_PCH_HEADERS})
    endif()
endfunction()

function(zov_qt_pch target)
    target_precompile_headers(${target} REUSE_FROM zov_qt_pch)
endfunction()

# zov_add_library(name [STATIC|SHARED|OBJECT] SOURCES ... [LIBS ...] [QT [NO_PCH]])
# NO_PCH: a QtCore-only target, which cannot use the shared Widgets header.
function(zov_add_library name)
    cmake_parse_arguments(A "STATIC;SHARED;OBJECT;QT;NO_PCH" "" "SOURCES;LIBS;PUBLIC_LIBS" ${ARGN})
    set(kind STATIC)
    if(A_SHARED)
        set(kind SHARED)
    elseif(A_OBJECT)
        set(kind OBJECT)
    endif()
    add_library(${name} ${kind} ${A_SOURCES})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_PUBLIC_LIBS} PRIVATE ${A_LIBS})
    zov_warnings(${name})
    if(A_QT)
        set_target_properties(${name} PROPERTIES AUTOMOC ON)
        if(NOT A_NO_PCH)
            zov_qt_pch(${name})
        endif()
    endif()
endfunction()

# zov_add_computation_library(name SOURCES ... EXPORTS sym... [LIBS ...] [TEST_ONLY])
# A shared library of C exports: hidden visibility and a version script so that
# only the named exports are visible (every library keeps its own static state).
function(zov_add_computation_library name)
    cmake_parse_arguments(A "TEST_ONLY" "" "SOURCES;EXPORTS;LIBS" ${ARGN})
    add_library(${name} SHARED ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS})
    set_target_properties(${name} PROPERTIES
        CXX_VISIBILITY_PRESET hidden
        C_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}.map")
    set(body "{\n  global:\n")
    foreach(sym IN LISTS A_EXPORTS)
        string(APPEND body "    ${sym};\n")
    endforeach()
    string(APPEND body "  local: *;\n};\n")
    file(GENERATE OUTPUT ${script} CONTENT "${body}")
    target_link_options(${name} PRIVATE "-Wl,--version-script=${script}" "-Wl,--no-undefined")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${script})
    zov_warnings(${name})
    if(NOT A_TEST_ONLY)
        install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endfunction()

# The environment every test runs in: no user settings are read or written, numbers are
# checked under a comma-decimal locale, and widgets draw off screen.
function(zov_test_environment out)
    set(home "${CMAKE_BINARY_DIR}/test-home")
    if(NOT EXISTS "${home}/runtime")
        file(MAKE_DIRECTORY "${home}/config" "${home}/cache" "${home}/runtime")
        file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endif()
    set(${out}
        "LC_ALL=da_DK.UTF-8"
        "LANG=da_DK.UTF-8"
        "HOME=${home}"
        "XDG_CONFIG_HOME=${home}/config"
        "XDG_CACHE_HOME=${home}/cache"
        "XDG_RUNTIME_DIR=${home}/runtime"
        "QT_QPA_PLATFORM=offscreen"
        "ZOV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        "ZOV_SHARED_DIR=${ZOV_SHARED_DIR}"
        "ZOV_BUILD_DIR=${CMAKE_BINARY_DIR}"
        PARENT_SCOPE)
endfunction()

# zov_add_gtest(name SOURCES ... [LIBS ...])
function(zov_add_gtest name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zov_warnings(${name})
    zov_test_environment(env)
    # A list-valued ENVIRONMENT does not survive test discovery; running each test (and
    # the discovery itself) through `cmake -E env` pins the whole environment instead.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND};-E;env;${env}")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS unit)
endfunction()

# zov_add_qttest(name SOURCES ... [LIBS ...]): a Qt Test program run off screen.
function(zov_add_qttest name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS} Qt6::Test Qt6::Widgets)
    set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zov_warnings(${name})
    zov_qt_pch(${name})
    zov_test_environment(env)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS widget)
endfunction()

# zov_add_benchmark(name SOURCES ... [LIBS ...]): built always, run briefly by the test command.
function(zov_add_benchmark name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    find_package(benchmark REQUIRED)
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/benchmarks)
    zov_warnings(${name})
endfunction()

# zov_add_program_test(name COMMAND program args... [ENVIRONMENT VAR=value...]
#                      [PASS_REGULAR_EXPRESSION regex] [LABELS label...])
# A test that is a run of a program (one of ours, or a wrapper such as xvfb-run around one)
# in the same pinned environment as every other test; ENVIRONMENT replaces or adds
# single variables of it.
function(zov_add_program_test name)
    cmake_parse_arguments(A "" "PASS_REGULAR_EXPRESSION" "COMMAND;ENVIRONMENT;LABELS" ${ARGN})
    zov_test_environment(env)
    foreach(setting IN LISTS A_ENVIRONMENT)
        string(REGEX REPLACE "=.*" "" variable "${setting}")
        list(FILTER env EXCLUDE REGEX "^${variable}=")
        list(APPEND env "${setting}")
    endforeach()
    if(NOT A_LABELS)
        set(A_LABELS unit)
    endif()
    add_test(NAME ${name} COMMAND ${A_COMMAND})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS "${A_LABELS}")
    if(DEFINED A_PASS_REGULAR_EXPRESSION)
        set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${A_PASS_REGULAR_EXPRESSION}")
    endif()
endfunction()

# zov_add_missing_peer_test(name program package): stands in for a test whose peer program
# was not found when the build was configured. Outside CI the test is simply left out, as
# on a developer's machine without the package; under CI (the CI environment variable is
# set) it is registered and fails, saying what to install.
function(zov_add_missing_peer_test name program package)
    if(NOT DEFINED ENV{CI})
        return()
    endif()
    add_test(NAME ${name}
             COMMAND ${CMAKE_COMMAND} -E echo
                     "${program} is not installed: install ${package} (scripts/debian-packages.txt)")
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "is not installed" LABELS unit)
endfunction()
