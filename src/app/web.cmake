# The game as a web page: brainvale.{html,js,wasm,data} and the page's files, assembled into
# a folder of static files (${BV_WEB_SITE}) by the web-site target.
bv_library(bv_app
  SOURCES app_options.cpp data_paths.cpp game_controllers.cpp game.cpp embedded_service.cpp embedded_http_client.cpp
          web_platform.cpp
  DEPS bv_ads bv_shell bv_catalogue bv_play bv_economy bv_service bv_service_core bv_frontend_web bv_platform_web bv_sdl
       bv_files bv_device bv_http bv_net bv_settings nlohmann_json::nlohmann_json)

add_executable(brainvale web_main.cpp)
target_link_libraries(brainvale PRIVATE bv_app)
set_target_properties(brainvale PROPERTIES SUFFIX ".html")
# What the first screens need is packed into brainvale.data: the sprites, fonts, sounds, the
# scene, the word puzzles' list, the settings and the content pack's level files. The pack's
# pictures and the word puzzles' pictures stay files in the folder, each fetched as it is needed.
target_link_options(brainvale PRIVATE ${BV_WEB_PAGE_LINK_OPTIONS}
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/app/assets" "SHELL:--exclude-file '*/svg/*'"
  "SHELL:--exclude-file '*/puzzles/pictures/*'"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/app/config"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/pack.json@/app/content/pack.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/app/content/levels")
set_property(TARGET brainvale APPEND PROPERTY LINK_DEPENDS ${BV_WEB_PAGE}/brainvale.js ${BV_WEB_PAGE}/index.html)

add_custom_target(web-site ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_CURRENT_BINARY_DIR} -DPAGE=${BV_WEB_PAGE} -DCONTENT=${CMAKE_SOURCE_DIR}/content
          -DPUZZLE_PICTURES=${CMAKE_SOURCE_DIR}/assets/puzzles/pictures
          -DSITE=${BV_WEB_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/web/make_site.cmake
  DEPENDS brainvale ${BV_WEB_PAGE}/sw.js ${BV_WEB_PAGE}/manifest.webmanifest
  COMMENT "The web game's folder: ${BV_WEB_SITE}")

# The benchmarks' baseline page, built with the same toolchain and flags.
add_subdirectory(${CMAKE_SOURCE_DIR}/bench/web ${CMAKE_BINARY_DIR}/bench/web)
