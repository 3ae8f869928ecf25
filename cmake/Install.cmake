# Where the program's parts are installed (GNUInstallDirs), and the paths the program uses to
# find them relative to itself. The build tree has the same layout around the program
# (src/program/CMakeLists.txt), so that the built program finds its parts as the installed one
# does.
include(GNUInstallDirs)

# The desktop entry's, the icons' and the AppStream component's id.
set(CORVANTH_APP_ID org.example.Corvanth)
# The browser engine module: a private folder, not on the library path.
set(CORVANTH_INSTALL_MODULEDIR lib/corvanth)
# The sample knowledge base, ready built, and the pictures the AppStream file names.
set(CORVANTH_INSTALL_SAMPLEDIR ${CMAKE_INSTALL_DATADIR}/corvanth/sample)
set(CORVANTH_INSTALL_SCREENSHOTDIR ${CMAKE_INSTALL_DATADIR}/corvanth/screenshots)

# corvanth_path_from_program(var dir): the installed folder `dir` as seen from the folder the
# programs are installed in (e.g. "../lib/corvanth").
function(corvanth_path_from_program var dir)
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_INSTALL_PREFIX} OUTPUT_VARIABLE to)
    file(RELATIVE_PATH relative ${CMAKE_INSTALL_FULL_BINDIR} ${to})
    set(${var} ${relative} PARENT_SCOPE)
endfunction()
corvanth_path_from_program(CORVANTH_MODULE_FROM_PROGRAM ${CORVANTH_INSTALL_MODULEDIR})
corvanth_path_from_program(CORVANTH_SAMPLE_FROM_PROGRAM ${CORVANTH_INSTALL_SAMPLEDIR})
