# Compiles go through ccache when it is installed.  The base folder is the
# checkout, so a clone in another folder (CI, a second work tree) reuses the
# same cache entries; the build folder is not hashed for the same reason.
# Depend mode takes the headers from the compiler's own dependency file
# instead of running the preprocessor a second time on every miss.
find_program(TAVORA_CCACHE ccache)
if(TAVORA_CCACHE)
    set(_tavora_launcher ${CMAKE_COMMAND} -E env
        CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
        CCACHE_NOHASHDIR=true
        CCACHE_DEPEND=true
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        ${TAVORA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${_tavora_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_tavora_launcher})
endif()
