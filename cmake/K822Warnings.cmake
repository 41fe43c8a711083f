# Our warning level, warnings as errors: one interface target for targets made of our
# own sources only, and a function for targets that also compile the framework's module
# sources (those keep the framework's own level).
set(K822_WARNING_OPTIONS)
foreach(flag IN ITEMS /W4 /WX /wd4100)
    list(APPEND K822_WARNING_OPTIONS "$<$<CXX_COMPILER_ID:MSVC>:${flag}>")
endforeach()
foreach(flag IN ITEMS -Wall -Wextra -Werror -Wno-unused-parameter)
    list(APPEND K822_WARNING_OPTIONS "$<$<NOT:$<CXX_COMPILER_ID:MSVC>>:${flag}>")
endforeach()

add_library(k822_warnings INTERFACE)
target_compile_options(k822_warnings INTERFACE ${K822_WARNING_OPTIONS})

function(k822_warnings_as_errors target)
    get_target_property(srcs ${target} SOURCES)
    foreach(src IN LISTS srcs)
        string(FIND "${src}" "${PROJECT_SOURCE_DIR}/" pos)
        if(pos EQUAL 0 AND src MATCHES "\\.cpp$")
            set_property(SOURCE "${src}" TARGET_DIRECTORY ${target} APPEND PROPERTY COMPILE_OPTIONS
                ${K822_WARNING_OPTIONS})
        endif()
    endforeach()
endfunction()
