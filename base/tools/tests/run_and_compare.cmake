# Runs PROGRAM FOLDER CATALOGUE and compares its standard output with EXPECTED byte for
# byte (the folder part of the catalogue path is masked), and its exit status with EXIT.
execute_process(COMMAND ${PROGRAM} ${FOLDER} ${CATALOGUE}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status STREQUAL EXIT)
    message(FATAL_ERROR "exit status ${status}, expected ${EXIT}\n${output}${errors}")
endif()
string(REPLACE "${FOLDER}/" "<ZOVDIR>/" output "${output}")
file(READ ${EXPECTED} expected)
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "output differs from ${EXPECTED}:\n${output}")
endif()
