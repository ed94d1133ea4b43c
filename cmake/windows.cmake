# The Windows program (included from CMakeLists.txt when KL_OS is windows): a windowed program,
# whose start SDL2main makes from the wide command line (arguments in UTF-8), with its icon,
# version and manifest (per-monitor DPI awareness, UTF-8 as the process's code page) as
# resources; the C++ runtime linked in, so that only the libraries' DLLs lie beside it.
set(KL_WINDOWS_DIR ${CMAKE_BINARY_DIR}/windows)
set(KL_MANIFEST ${CMAKE_CURRENT_SOURCE_DIR}/packaging/windows/kladivo.manifest)
set(KL_ICO ${KL_ICON_DIR}/kladivo.ico)
configure_file(packaging/windows/kladivo.rc.in ${KL_WINDOWS_DIR}/kladivo.rc @ONLY)
target_sources(kladivo PRIVATE ${KL_WINDOWS_DIR}/kladivo.rc)
set_source_files_properties(${KL_WINDOWS_DIR}/kladivo.rc PROPERTIES OBJECT_DEPENDS "${KL_ICO};${KL_MANIFEST}")
set_target_properties(kladivo PROPERTIES WIN32_EXECUTABLE ON)
target_link_libraries(kladivo PRIVATE SDL2::SDL2main)
# timeBeginPeriod (winmm), GetDpiForMonitor (shcore), the known folders (shell32, ole32).
target_link_libraries(kl_platform PUBLIC winmm shcore shell32 ole32)

# Every program of ours carries its own C++ runtime and thread library.
foreach(program kladivo kladivo-replay make-assets bench-sound-open kladivo_tests kladivo_memory_tests
    kladivo_platform_tests)
  if(TARGET ${program})
    target_link_options(${program} PRIVATE -static)
  endif()
endforeach()

# The generator's MP3 and PNG writers, which the tests use, are linked by plain name.
foreach(target kl_assets kladivo_platform_tests bench-sound-open)
  if(TARGET ${target})
    target_link_directories(${target} PUBLIC ${KLADIVO_WINDOWS_PREFIX}/lib)
    target_include_directories(${target} SYSTEM PUBLIC ${KLADIVO_WINDOWS_PREFIX}/include)
  endif()
endforeach()

if(TARGET kladivo_platform_tests)
  # Windows' own checks of the platform layer.
  file(GLOB KL_WINDOWS_TEST_SOURCES CONFIGURE_DEPENDS tests/platform/windows/*_test.cpp)
  target_sources(kladivo_platform_tests PRIVATE ${KL_WINDOWS_TEST_SOURCES})
  # Tests of Linux's own services, which this program does not have: left out, each with a test
  # that says so (ctest counts it as skipped).
  set(KL_LINUX_ONLY_TESTS
    "x11_errors_test.cpp|the X11 error filter, and Windows has no X server"
    "session_bus_test.cpp|the D-Bus session bus, and Windows has none"
    "font_choice_test.cpp|fontconfig and the font folders of Linux, and Windows finds its font in its fonts folder or beside the program")
  get_target_property(sources kladivo_platform_tests SOURCES)
  foreach(entry ${KL_LINUX_ONLY_TESTS})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 file)
    list(GET parts 1 why)
    list(FILTER sources EXCLUDE REGEX "/${file}$")
    string(REPLACE "_test.cpp" "" name ${file})
    add_test(NAME linux_only.${name} COMMAND sh -c "echo 'not run on Windows: it tests ${why}'; exit 77")
    set_tests_properties(linux_only.${name} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
  set_property(TARGET kladivo_platform_tests PROPERTY SOURCES ${sources})
endif()

# The font the game carries, where the program and its tests look for it: fonts\ beside them.
configure_file(/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf ${CMAKE_BINARY_DIR}/fonts/DejaVuSans.ttf COPYONLY)

# The replay tool's checks that need Linux: /proc has no counterpart on Windows; a Windows
# program's standard error ends its lines with CR LF.
if(TARGET kladivo-replay AND KLADIVO_TESTS)
  set_tests_properties(replay_read_error PROPERTIES DISABLED TRUE)
  message(STATUS "replay_read_error is not run on Windows: it reads /proc/self/mem, which Windows has not")
  set_tests_properties(replay_folder PROPERTIES
    PASS_REGULAR_EXPRESSION "^kladivo-replay: cannot read [^\n]*/tests: it is a folder\r?\n$")
endif()

# Tools of the tests and the benchmark that the Windows build does not need; built on demand they
# start through SDL2main as the game does.
foreach(tool kladivo-frame bench-sound-open)
  if(TARGET ${tool})
    set_target_properties(${tool} PROPERTIES EXCLUDE_FROM_ALL ON)
    target_link_libraries(${tool} PRIVATE SDL2::SDL2main)
  endif()
endforeach()

# The session files' tests of what only a POSIX system has: a named pipe, /dev/zero, /dev/full and
# /proc/self/mem, a dangling link, the file-size limit of setrlimit with its signal, and paths from /.
if(TARGET kladivo_tests)
  get_target_property(sources kladivo_tests SOURCES)
  list(FILTER sources EXCLUDE REGEX "/script_language/session_files_posix_test\\.cpp$")
  set_property(TARGET kladivo_tests PROPERTY SOURCES ${sources})
  add_test(NAME linux_only.session_files_posix COMMAND sh -c
    "echo 'not run on Windows: it tests the session files with named pipes, /dev and /proc, links and the file-size limits of setrlimit, which Windows has not'; exit 77")
  set_tests_properties(linux_only.session_files_posix PROPERTIES SKIP_RETURN_CODE 77)
endif()
