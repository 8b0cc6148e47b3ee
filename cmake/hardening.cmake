# Debian's hardening, as `DEB_BUILD_MAINT_OPTIONS=hardening=+all
# dpkg-buildflags` gives it, for everything built here: checked string and
# memory calls, stack canaries, format-string errors, a position-independent
# executable, and relocations made read-only before main() runs.
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

add_compile_options(-fstack-protector-strong -Wformat -Werror=format-security)
# glibc checks calls only when optimising (and warns at -O0), and the
# sanitizers check the same calls better themselves.
if(NOT QUARRYSTONE_SANITIZE)
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
endif()
add_link_options(LINKER:-z,relro LINKER:-z,now)
