# The program starts without the web engine: no library of the engine (nor Qt Quick, which it
# brings) is among the libraries it needs; the browser engine module brings them when the first
# browser window opens. Run as cmake -DPROGRAM=path -P ProgramLinks.cmake.
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "readelf could not read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*" needed "${dynamic}")
if(NOT needed)
    message(FATAL_ERROR "${PROGRAM} names no library it needs")
endif()
foreach(entry IN LISTS needed)
    if(entry MATCHES "libQt6(WebEngine|Quick|Qml)")
        message(FATAL_ERROR "${PROGRAM} links ${entry}")
    endif()
endforeach()
