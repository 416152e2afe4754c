# Settings of the browser build, read before any target is defined.
# Every object file of the page: small code, and wasm's own exceptions,
# since scene files report errors by throwing and emscripten's JavaScript
# exceptions cost far more code and time.
add_compile_options(-Oz -fwasm-exceptions -flto)
add_link_options(-Oz -fwasm-exceptions -flto)
