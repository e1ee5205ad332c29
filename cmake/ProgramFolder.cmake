# The program folder is the folder of the tavora executable: the build copies
# resources/ (fonts, help, Sound, Graphics, Textfiles) beside it.  Generated
# resources (bar fonts, chime) are added to tavora_program_folder by the tools
# that make them.
add_custom_target(tavora_program_folder ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/resources ${CMAKE_BINARY_DIR}/bin
    COMMENT "Laying out the program folder in ${CMAKE_BINARY_DIR}/bin")
