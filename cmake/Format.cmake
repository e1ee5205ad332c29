find_program(CLANG_FORMAT clang-format)
if(CLANG_FORMAT)
    file(GLOB_RECURSE _tavora_format_files CONFIGURE_DEPENDS
        ${PROJECT_SOURCE_DIR}/src/*.cpp ${PROJECT_SOURCE_DIR}/src/*.h
        ${PROJECT_SOURCE_DIR}/tests/*.cpp ${PROJECT_SOURCE_DIR}/tests/*.h
        ${PROJECT_SOURCE_DIR}/bench/*.cpp ${PROJECT_SOURCE_DIR}/tools/*.cpp)
    add_custom_target(format COMMAND ${CLANG_FORMAT} -i ${_tavora_format_files}
        COMMENT "clang-format on all code")
    add_custom_target(format-check COMMAND ${CLANG_FORMAT} --dry-run --Werror ${_tavora_format_files}
        COMMENT "checking clang-format")
endif()
