# Release builds are hardened the way Debian builds its own packages: checked
# string and memory functions, a read-only relocation table bound at start,
# position-independent executables and stack protection. Sanitizer and fuzzing
# builds bring their own instrumentation and stay as they are.
if(IXEN_SANITIZE OR IXEN_TSAN OR IXEN_FUZZ)
  return()
endif()
set(ixen_release_configs Release,RelWithDebInfo,MinSizeRel)
# _FORTIFY_SOURCE needs optimisation; Debug builds would warn.
add_compile_options($<$<CONFIG:${ixen_release_configs}>:-U_FORTIFY_SOURCE>
                    $<$<CONFIG:${ixen_release_configs}>:-D_FORTIFY_SOURCE=2>
                    $<$<CONFIG:${ixen_release_configs}>:-fstack-protector-strong>)
add_link_options($<$<CONFIG:${ixen_release_configs}>:LINKER:-z,relro,-z,now>)
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
