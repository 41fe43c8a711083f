# Warnings are errors in our own sources only: JUCE's module sources, compiled into
# the same targets, keep their own warning level.
function(k822_warnings_as_errors target)
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
        string(FIND "${src}" "${PROJECT_SOURCE_DIR}/" pos)
        if(pos EQUAL 0 AND src MATCHES "\\.cpp$")
            set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                -Wall -Wextra -Werror -Wno-unused-parameter)
        endif()
    endforeach()
endfunction()
