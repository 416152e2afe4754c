# Settings of the browser build, read before any target is defined.
# Debian's header-only nlohmann-json for the browser build. The headers are
# reached through a folder holding only them, so the compiler never sees the
# host's C library headers that sit beside them in /usr/include.
set(tapsum_json_dir ${CMAKE_BINARY_DIR}/json-headers)
if(NOT EXISTS ${tapsum_json_dir}/nlohmann/json.hpp)
  if(NOT EXISTS /usr/include/nlohmann/json.hpp)
    message(FATAL_ERROR "nlohmann-json3-dev is not installed (run ./tools/install-deps web)")
  endif()
  file(MAKE_DIRECTORY ${tapsum_json_dir})
  file(CREATE_LINK /usr/include/nlohmann ${tapsum_json_dir}/nlohmann SYMBOLIC)
endif()
# Only the libraries that parse link it, privately.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${tapsum_json_dir})

# Every object file of the page: small code, and wasm's own exceptions,
# since scene files and stored preferences report errors by throwing and
# emscripten's JavaScript exceptions cost far more code and time.
add_compile_options(-Oz -fwasm-exceptions -flto)
add_link_options(-Oz -fwasm-exceptions -flto)
