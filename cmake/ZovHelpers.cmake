# Build helpers shared by every module: one place for warnings, precompiled headers,
# test environment and the export list of the computation libraries.

set(ZOV_SHARED_DIR "${CMAKE_SOURCE_DIR}/../shared" CACHE PATH
    "Folder with the outside data used by tests (proj-dk definitions and the like)")

# Window tests run on a virtual X display of their own through scripts/xvfb-run.sh (the
# options of xvfb-run): with xvfb-run -a, tests started together race for one display
# number and a test can land on another test's server. ZOV_XVFB_RUN stays unset without
# Xvfb, so the modules' own look-up (and their missing-peer test) still decides.
find_program(ZOV_XVFB_SERVER Xvfb)
if(ZOV_XVFB_SERVER)
    set(ZOV_XVFB_RUN "${CMAKE_SOURCE_DIR}/scripts/xvfb-run.sh")
endif()

# Our own code builds warning-free; third-party headers come in as system includes.
# ZOV_WERROR (on in the scripts) makes every warning an error.
function(zov_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    # GCC 12 at -O3 reports overlapping copies inside libstdc++'s own string assignment
    # and concatenation (GCC bug 105329) at some seventy ordinary lines; GCC 13 and clang
    # do not, so the check stays on for them.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${target} PRIVATE -Wno-restrict)
    endif()
    if(ZOV_WERROR)
        target_compile_options(${target} PRIVATE -Werror -Wno-error=deprecated-declarations)
        # GCC 12's flow warnings fire inside the standard library's own inlined code
        # depending on what the optimiser sees (the length of a string constant was enough
        # to set off array-bounds in a test, so a clone in a longer folder stopped building):
        # they stay warnings there, never errors.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
            target_compile_options(${target} PRIVATE -Wno-error=array-bounds
                -Wno-error=stringop-overflow -Wno-error=stringop-overread
                -Wno-error=restrict -Wno-error=maybe-uninitialized)
        endif()
    endif()
endfunction()

function(zov_setup_pch)
    # Qt headers dominate the compile time of the desktop code, so they are precompiled,
    # but once: a precompiled Qt header is some 380 MB in a sanitizer build, and one per
    # target filled the disk. Every Qt target reuses the header of zov_qt_pch, which has
    # the same flags (all code is PIC, Qt6::Widgets' definitions).
    # Of each module the classes the code uses: the whole modules made this the slowest
    # unit of the build, at twice the time of any other, and all of QtCore alone was four
    # fifths of the header's 270 MB, in each of the four builds' copies.
    set(ZOV_QT_PCH_HEADERS
        <QtCore/QByteArray> <QtCore/QCoreApplication> <QtCore/QDateTime> <QtCore/QDebug>
        <QtCore/QDir> <QtCore/QElapsedTimer> <QtCore/QEvent> <QtCore/QFile>
        <QtCore/QFileInfo> <QtCore/QHash> <QtCore/QList> <QtCore/QLocale> <QtCore/QMap>
        <QtCore/QObject> <QtCore/QPointF> <QtCore/QPointer> <QtCore/QRectF>
        <QtCore/QRegularExpression> <QtCore/QSet> <QtCore/QSettings> <QtCore/QSizeF>
        <QtCore/QString> <QtCore/QStringList> <QtCore/QTimer> <QtCore/QUrl>
        <QtCore/QVariant>
        <QtGui/QAction> <QtGui/QColor> <QtGui/QCursor> <QtGui/QFont> <QtGui/QFontMetricsF>
        <QtGui/QGuiApplication> <QtGui/QImage> <QtGui/QKeyEvent> <QtGui/QMouseEvent>
        <QtGui/QPainter> <QtGui/QPainterPath> <QtGui/QPen> <QtGui/QPixmap> <QtGui/QScreen>
        <QtGui/QTransform>
        <QtWidgets/QApplication> <QtWidgets/QCheckBox> <QtWidgets/QComboBox>
        <QtWidgets/QDialog> <QtWidgets/QDialogButtonBox> <QtWidgets/QFileDialog>
        <QtWidgets/QFormLayout> <QtWidgets/QFrame> <QtWidgets/QGridLayout>
        <QtWidgets/QGroupBox> <QtWidgets/QHBoxLayout> <QtWidgets/QHeaderView>
        <QtWidgets/QLabel> <QtWidgets/QLineEdit> <QtWidgets/QListWidget> <QtWidgets/QMenu>
        <QtWidgets/QMessageBox> <QtWidgets/QPlainTextEdit> <QtWidgets/QPushButton>
        <QtWidgets/QRadioButton> <QtWidgets/QScrollBar> <QtWidgets/QSlider>
        <QtWidgets/QStyle> <QtWidgets/QTabWidget> <QtWidgets/QTableWidget>
        <QtWidgets/QToolButton> <QtWidgets/QVBoxLayout> <QtWidgets/QWidget>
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
    # The test programs share one precompiled GoogleTest the same way. Their code
    # generation dominates, so it saves less than Qt's does, but it costs one compile, not
    # one per target. (GoogleTest brings the common standard headers; gmock no test uses.)
    # A plain build that leaves most tests to the sanitizer build keeps few test units:
    # there the two headers (350 MB) cost more than they save.
    set(ZOV_TEST_PCH ON CACHE INTERNAL "")
    if(ZOV_SANITIZED_TESTS_ELSEWHERE AND NOT ZOV_SANITIZE)
        set(ZOV_TEST_PCH OFF CACHE INTERNAL "")
    endif()
    if(ZOV_BUILD_TESTS AND ZOV_TEST_PCH)
        set(src "${CMAKE_BINARY_DIR}/zov_test_pch.cpp")
        file(WRITE "${src}.in" "// Carries the shared precompiled test header.\n")
        configure_file("${src}.in" "${src}" COPYONLY)
        add_library(zov_test_pch OBJECT "${src}")
        target_link_libraries(zov_test_pch PRIVATE GTest::gtest)
        zov_warnings(zov_test_pch)
        target_precompile_headers(zov_test_pch PRIVATE <gtest/gtest.h>)
        target_compile_options(zov_test_pch PRIVATE ${ZOV_TEST_OPTIMISATION})
        if(ZOV_BUILD_GUI)
            # The Qt header once more, at the test code's optimisation: a precompiled header
            # serves only units compiled with the same -O.
            set(src "${CMAKE_BINARY_DIR}/zov_qt_test_pch.cpp")
            file(WRITE "${src}.in" "// Carries the shared precompiled Qt header of the tests.\n")
            configure_file("${src}.in" "${src}" COPYONLY)
            add_library(zov_qt_test_pch OBJECT "${src}")
            target_link_libraries(zov_qt_test_pch PRIVATE Qt6::Widgets)
            zov_warnings(zov_qt_test_pch)
            target_compile_options(zov_qt_test_pch PRIVATE ${ZOV_TEST_OPTIMISATION})
            target_precompile_headers(zov_qt_test_pch PRIVATE ${ZOV_QT_PCH_HEADERS})
        endif()
    endif()
endfunction()

# The test code (every target of a tests folder) is compiled without optimisation: it is
# the bulk of the build's compile time, the optimiser took most of that, and a test's own
# code runs only briefly. The code under test keeps the build's optimisation; so do the
# benchmarks. A test source whose own reference computation is heavy (dense algebra) is
# optimised anyway (zov_dense_reference_sources).
set(ZOV_TEST_OPTIMISATION -O0)

function(zov_collect_all_targets dir out)
    get_directory_property(found DIRECTORY "${dir}" BUILDSYSTEM_TARGETS)
    get_directory_property(subdirs DIRECTORY "${dir}" SUBDIRECTORIES)
    foreach(sub IN LISTS subdirs)
        zov_collect_all_targets("${sub}" more)
        list(APPEND found ${more})
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# Of `targets`, those a tests folder defines, executables and libraries.
function(zov_collect_test_targets out targets)
    set(found "")
    foreach(t IN LISTS targets)
        get_target_property(kind ${t} TYPE)
        get_target_property(dir ${t} SOURCE_DIR)
        if(kind MATCHES "EXECUTABLE|LIBRARY" AND dir MATCHES "/tests(/|$)")
            list(APPEND found ${t})
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()


# After every folder, in a unity build: the sources named in cmake/separate-units.txt are
# compiled on their own, outside their target's batches (a helper of the same name in
# another source of the target, say). `targets`: every target of the tree.
function(zov_apply_separate_units targets)
    if(NOT ZOV_UNITY_BUILD)
        return()
    endif()
    set(list_file "${CMAKE_SOURCE_DIR}/cmake/separate-units.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
    file(STRINGS "${list_file}" lines)
    set(separate "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line)
            list(APPEND separate "${CMAKE_SOURCE_DIR}/${line}")
        endif()
    endforeach()
    foreach(t IN LISTS targets)
        get_target_property(sources ${t} SOURCES)
        get_target_property(source_dir ${t} SOURCE_DIR)
        if(NOT sources)
            continue()
        endif()
        foreach(src IN LISTS sources)
            get_filename_component(full "${src}" ABSOLUTE BASE_DIR "${source_dir}")
            if(full IN_LIST separate)
                set_source_files_properties("${full}" TARGET_DIRECTORY ${t}
                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
    endforeach()
endfunction()

# After every folder: a Qt target none of whose sources (or the headers named as they are)
# declares a meta-object needs no moc pass; one whose meta-objects all sit in sources that
# include their own .moc gets an empty mocs_compilation.cpp, which needs no precompiled
# header. Each such file still cost a load of the 270 MB header (several CPU-seconds) for
# nothing, and most test targets have one.
function(zov_trim_automoc targets)
    set(moc_pattern "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_INTERFACES|Q_PLUGIN_METADATA")
    foreach(t IN LISTS targets)
        get_target_property(automoc ${t} AUTOMOC)
        if(NOT automoc)
            continue()
        endif()
        get_target_property(sources ${t} SOURCES)
        get_target_property(source_dir ${t} SOURCE_DIR)
        set(in_sources OFF) # a meta-object in a source, moc'd into that source's own .moc
        set(in_headers OFF) # a meta-object in a header, moc'd into mocs_compilation.cpp
        foreach(src IN LISTS sources)
            get_filename_component(full "${src}" ABSOLUTE BASE_DIR "${source_dir}")
            get_filename_component(dir "${full}" DIRECTORY)
            get_filename_component(stem "${full}" NAME_WE)
            foreach(candidate "${full}" "${dir}/${stem}.h" "${dir}/${stem}.hpp" "${dir}/${stem}_p.h")
                if(NOT EXISTS "${candidate}" OR IS_DIRECTORY "${candidate}")
                    continue()
                endif()
                file(STRINGS "${candidate}" hits REGEX "${moc_pattern}" LIMIT_COUNT 1)
                if(hits AND candidate MATCHES "\\.(cpp|cc|cxx)$")
                    set(in_sources ON)
                elseif(hits)
                    set(in_headers ON)
                endif()
            endforeach()
        endforeach()
        if(NOT in_sources AND NOT in_headers)
            set_target_properties(${t} PROPERTIES AUTOMOC OFF)
        elseif(NOT in_headers)
            get_target_property(binary_dir ${t} BINARY_DIR)
            set_source_files_properties("${binary_dir}/${t}_autogen/mocs_compilation.cpp"
                TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        endif()
    endforeach()
endfunction()

# After every folder: the test targets get the test code's optimisation, and those that
# share the Qt header take its copy at that optimisation.
function(zov_set_test_optimisation all_targets)
    if(NOT ZOV_BUILD_TESTS)
        return()
    endif()
    zov_collect_test_targets(targets "${all_targets}")
    foreach(t IN LISTS targets)
        target_compile_options(${t} PRIVATE ${ZOV_TEST_OPTIMISATION})
        get_target_property(reuse ${t} PRECOMPILE_HEADERS_REUSE_FROM)
        if(reuse STREQUAL "zov_qt_pch" AND ZOV_TEST_PCH)
            set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM zov_qt_test_pch)
        elseif(reuse STREQUAL "zov_qt_pch")
            set_property(TARGET ${t} PROPERTY PRECOMPILE_HEADERS_REUSE_FROM)
        endif()
    endforeach()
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
    file(GENERATE OUTPUT "${script}" CONTENT "${body}")
    # The script's path goes to the linker as one argument: -Wl, (and CMake's LINKER:,
    # which becomes -Wl, with GCC) would be cut at a comma of the checkout's folder. In a
    # SHELL: option the path is quoted, so blanks and apostrophes stay in it too.
    string(REPLACE "\\" "\\\\" quoted "${script}")
    string(REPLACE "\"" "\\\"" quoted "${quoted}")
    target_link_options(${name} PRIVATE "SHELL:-Xlinker \"--version-script=${quoted}\""
        "SHELL:-Xlinker --no-undefined")
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${script}")
    zov_warnings(${name})
    if(NOT A_TEST_ONLY)
        install(TARGETS ${name} LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
    endif()
endfunction()

# The environment every test runs in: no user settings are read or written, numbers are
# checked under a comma-decimal locale, and widgets draw off screen. Each test program has
# a home of its own, so tests that ctest runs side by side (a window test and its Xvfb
# twin, say) never read each other's settings.
function(zov_test_environment out name)
    set(home "${CMAKE_BINARY_DIR}/test-home/${name}")
    if(NOT EXISTS "${home}/runtime")
        file(MAKE_DIRECTORY "${home}/config" "${home}/cache" "${home}/runtime")
        file(CHMOD "${home}/runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    endif()
    set(env
        "LC_ALL=da_DK.UTF-8"
        "LANG=da_DK.UTF-8"
        "HOME=${home}"
        "XDG_CONFIG_HOME=${home}/config"
        "XDG_CACHE_HOME=${home}/cache"
        "XDG_RUNTIME_DIR=${home}/runtime"
        "QT_QPA_PLATFORM=offscreen"
        "ZOV_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
        "ZOV_SHARED_DIR=${ZOV_SHARED_DIR}"
        "ZOV_BUILD_DIR=${CMAKE_BINARY_DIR}")
    if(ZOV_SANITIZE)
        # Fontconfig and D-Bus keep allocations for the life of a process (fontconfig when it
        # builds the new test home's font cache, in the programs the tests start too).
        # The sanitizers cut their options at blanks, commas and colons outside quotes, and
        # know no escape within them: the path is quoted with the quote it does not hold.
        set(suppressions "${CMAKE_SOURCE_DIR}/base/ui/tests/lsan_xcb.supp")
        set(quote "'")
        if(suppressions MATCHES "'")
            set(quote "\"")
        endif()
        if(suppressions MATCHES "'" AND suppressions MATCHES "\"")
            message(FATAL_ERROR "The sanitizer's options cannot name ${suppressions}: its path "
                "holds both kinds of quote. Check the sources out in another folder.")
        endif()
        list(APPEND env "LSAN_OPTIONS=suppressions=${quote}${suppressions}${quote}")
    endif()
    set(${out} ${env} PARENT_SCOPE)
endfunction()

# The sanitizer pass covers the parsers, the index arithmetic and the file code, named in
# tests/sanitize.txt: their tests carry the label `sanitize`, and the target sanitize_tests
# builds what they need (scripts/run-tests.sh --sanitize builds and runs only those).
function(zov_read_sanitize_list)
    set(list_file "${CMAKE_SOURCE_DIR}/tests/sanitize.txt")
    set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${list_file}")
    file(STRINGS "${list_file}" lines)
    set(names "")
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "#.*" "" line "${line}")
        string(STRIP "${line}" line)
        if(line)
            list(APPEND names "${line}")
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY ZOV_SANITIZE_TARGETS "${names}")
endfunction()

# A test runs under the sanitizer when it is a listed target's or, for the run of a
# program, when it is named after a listed program (`<program>` or `<program>_...`).
function(zov_sanitized out test)
    get_property(names GLOBAL PROPERTY ZOV_SANITIZE_TARGETS)
    set(found OFF)
    # A listed target's own tests, and the tests of a listed program named after it
    # (kuz_model_tool_roundtrip_NW); a test that runs a target of its own
    # (test_x_windows, test_x_windows_xvfb) is that target's, listed or not.
    string(REGEX REPLACE "_xvfb$" "" base "${test}")
    foreach(n IN LISTS names)
        if(test STREQUAL n OR base STREQUAL n)
            set(found ON)
        elseif(test MATCHES "^${n}_" AND NOT TARGET ${base})
            set(found ON)
        endif()
    endforeach()
    set(${out} ${found} PARENT_SCOPE)
endfunction()

# True when `name` (a test target or a program test) is left to the sanitizer build; a
# test target so left is not built here either.
function(zov_left_to_sanitizer out name)
    set(left OFF)
    if(ZOV_SANITIZED_TESTS_ELSEWHERE AND NOT ZOV_SANITIZE)
        zov_sanitized(left ${name})
    endif()
    if(left AND TARGET ${name})
        set_target_properties(${name} PROPERTIES EXCLUDE_FROM_ALL ON)
    endif()
    set(${out} ${left} PARENT_SCOPE)
endfunction()

function(zov_label_sanitized_tests)
    get_directory_property(tests TESTS)
    foreach(t IN LISTS tests)
        zov_sanitized(listed ${t})
        if(listed)
            set_property(TEST ${t} APPEND PROPERTY LABELS sanitize)
        endif()
    endforeach()
endfunction()

# Labels the listed add_test tests of the calling folder once it has been read.
function(zov_defer_sanitize_labels)
    get_directory_property(scheduled ZOV_SANITIZE_LABELS_SCHEDULED)
    if(NOT scheduled)
        set_directory_properties(PROPERTIES ZOV_SANITIZE_LABELS_SCHEDULED ON)
        cmake_language(DEFER CALL zov_label_sanitized_tests)
    endif()
endfunction()

# After every folder: the target that builds the sanitizer pass. A name in the list
# that is no target (renamed, removed) stops the configuration, unless the GUI is off
# and with it the targets that need Qt.
function(zov_add_sanitize_target)
    get_property(names GLOBAL PROPERTY ZOV_SANITIZE_TARGETS)
    add_custom_target(sanitize_tests)
    foreach(n IN LISTS names)
        if(TARGET ${n})
            add_dependencies(sanitize_tests ${n})
        elseif(ZOV_BUILD_GUI AND ZOV_BUILD_TESTS)
            message(FATAL_ERROR "tests/sanitize.txt names ${n}, which is not a target")
        endif()
    endforeach()
endfunction()

# zov_add_gtest(name SOURCES ... [LIBS ...])
function(zov_add_gtest name)
    cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zov_warnings(${name})
    # -fPIC as in the header's carrier (an executable would get -fPIE, which GCC refuses to
    # mix with it; the tests that link Qt get -fPIC from Qt anyway).
    target_compile_options(${name} PRIVATE -fPIC ${ZOV_TEST_OPTIMISATION})
    if(ZOV_TEST_PCH)
        target_precompile_headers(${name} REUSE_FROM zov_test_pch)
    endif()
    # With the precompiled header GCC 12 inlines std::string's append differently and
    # reports out-of-bounds copies inside it (`std::string(dir) + "/name"`) in a dozen
    # test lines that build clean without it; the sanitizer pass checks the real bounds.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(${name} PRIVATE
            -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
    zov_left_to_sanitizer(left ${name})
    if(left)
        return()
    endif()
    zov_test_environment(env ${name})
    # A list-valued ENVIRONMENT does not survive test discovery; running each test (and
    # the discovery itself) through `cmake -E env` pins the whole environment instead. Each
    # case, a process of its own beside the program's other cases, gets a runtime folder of
    # its own inside the program's.
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
        "${CMAKE_COMMAND};-E;env;${env};/bin/sh;${CMAKE_SOURCE_DIR}/tests/support/own_runtime_folder.sh")
    gtest_discover_tests(${name}
        DISCOVERY_MODE PRE_TEST
        DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS unit)
    zov_sanitized(listed ${name})
    if(listed)
        # Discovery cuts a list-valued property apart, so ctest reads the second label
        # from a script of its own, after the discovered tests.
        set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_sanitize_labels.cmake")
        file(WRITE "${script}" "if(${name}_TESTS)\n"
            "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"unit;sanitize\")\n"
            "endif()\n")
        set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
    endif()
    zov_defer_sanitize_labels()
endfunction()

# zov_gtest_costs(target Suite.Test=seconds ...): COST (see zov_add_program_test) for the
# long cases of a GoogleTest program, set once ctest has discovered them.
function(zov_gtest_costs target)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${target}_costs.cmake")
    set(body "")
    foreach(entry IN LISTS ARGN)
        string(REPLACE "=" ";" pair "${entry}")
        list(GET pair 0 test)
        list(GET pair 1 seconds)
        # list(FIND), not IN_LIST: ctest reads the script with the policies of CMake 2.
        string(APPEND body "list(FIND ${target}_TESTS \"${test}\" at)\n"
            "if(NOT at EQUAL -1)\n"
            "  set_tests_properties(\"${test}\" PROPERTIES COST ${seconds})\n"
            "endif()\n")
    endforeach()
    file(WRITE "${script}" "${body}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# zov_dense_reference_sources(file...): test sources whose independent check is dense
# Eigen algebra. Under the sanitizer, UBSan's null and alignment checks on every Eigen
# expression add half again to their compile (past 20 s a file); they are the tests' own
# reference, and the code under test keeps every check.
function(zov_dense_reference_sources)
    # Optimised like the code under test (dense algebra unoptimised runs many times slower);
    # a unit at another -O cannot use the tests' precompiled header.
    set(options -O2)
    if(ZOV_SANITIZE)
        set(options -O1 -fno-sanitize=alignment,null)
    endif()
    set_source_files_properties(${ARGN} PROPERTIES COMPILE_OPTIONS "${options}"
        SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# zov_add_qttest(name SOURCES ... [LIBS ...] [COST seconds]): a Qt Test program run off
# screen. COST: see zov_add_program_test.
function(zov_add_qttest name)
    cmake_parse_arguments(A "" "COST" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${A_SOURCES})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE ${A_LIBS} Qt6::Test Qt6::Widgets)
    set_target_properties(${name} PROPERTIES AUTOMOC ON RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zov_warnings(${name})
    target_compile_options(${name} PRIVATE ${ZOV_TEST_OPTIMISATION})
    if(ZOV_TEST_PCH)
        target_precompile_headers(${name} REUSE_FROM zov_qt_test_pch)
    endif()
    zov_left_to_sanitizer(left ${name})
    if(left)
        return()
    endif()
    zov_test_environment(env ${name})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" LABELS widget)
    if(DEFINED A_COST)
        set_tests_properties(${name} PROPERTIES COST ${A_COST})
    endif()
    zov_defer_sanitize_labels()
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
#                      [PASS_REGULAR_EXPRESSION regex] [LABELS label...] [COST seconds])
# A test that is a run of a program (one of ours, or a wrapper such as xvfb-run around one)
# in the same pinned environment as every other test; ENVIRONMENT replaces or adds
# single variables of it. COST: about how long the test runs on a 2-core machine, for a
# test of many seconds. ctest starts the costliest first; without it a fresh build folder
# (CI's) has no times of earlier runs, and a long test started last ran on alone.
function(zov_add_program_test name)
    cmake_parse_arguments(A "" "PASS_REGULAR_EXPRESSION;COST" "COMMAND;ENVIRONMENT;LABELS" ${ARGN})
    zov_left_to_sanitizer(left ${name})
    if(left)
        return()
    endif()
    zov_test_environment(env ${name})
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
    if(DEFINED A_COST)
        set_tests_properties(${name} PROPERTIES COST ${A_COST})
    endif()
    zov_defer_sanitize_labels()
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

# zov_add_xdotool_test(name target [SCREEN WxHxD]): the test program `target` run on a
# virtual X display of its own (1280x1024x24 unless SCREEN), where it starts windows and
# drives them with xdotool; a missing-peer test when xvfb-run or xdotool is missing.
function(zov_add_xdotool_test name target)
    cmake_parse_arguments(A "" "SCREEN" "" ${ARGN})
    if(NOT A_SCREEN)
        set(A_SCREEN 1280x1024x24)
    endif()
    find_program(ZOV_XVFB_RUN xvfb-run)
    find_program(ZOV_XDOTOOL xdotool)
    if(ZOV_XVFB_RUN AND ZOV_XDOTOOL)
        zov_add_program_test(${name}
            COMMAND ${ZOV_XVFB_RUN} -a -s "-screen 0 ${A_SCREEN}" $<TARGET_FILE:${target}>
            ENVIRONMENT QT_QPA_PLATFORM=xcb
            LABELS widget)
    elseif(NOT ZOV_XVFB_RUN)
        zov_add_missing_peer_test(${name} xvfb-run xvfb)
    else()
        zov_add_missing_peer_test(${name} xdotool xdotool)
    endif()
endfunction()

# zov_add_fuzz_target(name SOURCES ... [LIBS ...] CORPUS folder [DICTIONARY file])
# (the dictionary defaults to tests/support/fuzz_files.dict, the line parting an input's files)
# A fuzz target: LLVMFuzzerTestOneInput over one reader of files users receive. Every
# build gets `<name>_replay`, which runs the target over each file of its corpus as a
# program test, so the seeds and every finding kept beside them run with the ordinary
# tests. The fuzz build (ZOV_FUZZ) also gets the libFuzzer program `<name>` in
# build/fuzz/, listed with its corpus in build/fuzz/targets.txt for scripts/fuzz.sh.
function(zov_add_fuzz_target name)
    cmake_parse_arguments(A "" "CORPUS;DICTIONARY" "SOURCES;LIBS" ${ARGN})
    get_filename_component(corpus "${A_CORPUS}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(dictionary "${CMAKE_SOURCE_DIR}/tests/support/fuzz_files.dict")
    if(A_DICTIONARY)
        get_filename_component(dictionary "${A_DICTIONARY}" ABSOLUTE
            BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
    set(replay ${name}_replay)
    add_executable(${replay} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_replay_main.cpp)
    set(programs ${replay})
    if(ZOV_FUZZ)
        add_executable(${name} ${A_SOURCES} ${CMAKE_SOURCE_DIR}/tests/support/fuzz_program_options.cpp)
        target_link_options(${name} PRIVATE -fsanitize=fuzzer)
        # The libraries a target loads register their coverage with libFuzzer in the
        # program, so its hooks must be visible to them.
        set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
        list(APPEND programs ${name})
        add_dependencies(fuzz_targets ${name})
        set_property(GLOBAL APPEND PROPERTY ZOV_FUZZ_LIST "${name}\t${corpus}\t${dictionary}")
    endif()
    foreach(program IN LISTS programs)
        target_include_directories(${program} PRIVATE ${CMAKE_SOURCE_DIR})
        target_link_libraries(${program} PRIVATE ${A_LIBS})
        zov_warnings(${program})
    endforeach()
    set_target_properties(${replay} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    zov_add_program_test(${replay} COMMAND ${replay} ${corpus})
endfunction()

# After every folder: the fuzz build's list of its targets, for scripts/fuzz.sh.
function(zov_write_fuzz_list)
    if(NOT ZOV_FUZZ)
        return()
    endif()
    get_property(rows GLOBAL PROPERTY ZOV_FUZZ_LIST)
    list(JOIN rows "\n" body)
    file(WRITE "${CMAKE_BINARY_DIR}/fuzz/targets.txt" "${body}\n")
endfunction()
