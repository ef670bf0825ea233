# The game as a web page: brainvale.{html,js,wasm,data} and the page's files, assembled into
# a folder of static files (${BV_WEB_SITE}) by the web-site target.
bv_library(bv_app
  SOURCES app_options.cpp data_paths.cpp game_controllers.cpp game.cpp embedded_service.cpp embedded_http_client.cpp
          web_platform.cpp
  DEPS bv_ads bv_shell bv_catalogue bv_play bv_economy bv_service bv_service_core bv_frontend_web bv_platform_web bv_sdl
       bv_files bv_device bv_http bv_net bv_settings nlohmann_json::nlohmann_json)

set(page ${CMAKE_SOURCE_DIR}/src/frontend/web/page)
add_executable(brainvale web_main.cpp)
target_link_libraries(brainvale PRIVATE bv_app)
set_target_properties(brainvale PROPERTIES SUFFIX ".html")
# What the first screens need is packed into brainvale.data: the sprites, fonts, sounds, the
# scene, the word puzzles, the settings and the content pack's level files. The pack's
# pictures stay files in the folder, fetched as they are shown.
target_link_options(brainvale PRIVATE
  -sPTHREAD_POOL_SIZE=8 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sFETCH -sFORCE_FILESYSTEM=1 -lidbfs.js
  -sENVIRONMENT=web,worker -sMINIFY_HTML=0 -sEXIT_RUNTIME=0
  # SDL's audio resumes the page's sound through these (a file: CMake cannot pass a "$").
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json"
  "SHELL:--pre-js ${page}/brainvale.js" "SHELL:--shell-file ${page}/index.html"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/app/assets" "SHELL:--exclude-file '*/svg/*'"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/config@/app/config"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/pack.json@/app/content/pack.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content/levels@/app/content/levels")
set_property(TARGET brainvale APPEND PROPERTY LINK_DEPENDS ${page}/brainvale.js ${page}/index.html)

add_custom_target(web-site ALL
  COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_CURRENT_BINARY_DIR} -DPAGE=${page} -DCONTENT=${CMAKE_SOURCE_DIR}/content
          -DSITE=${BV_WEB_SITE} -P ${CMAKE_SOURCE_DIR}/cmake/web/make_site.cmake
  DEPENDS brainvale ${page}/sw.js ${page}/manifest.webmanifest
  COMMENT "The web game's folder: ${BV_WEB_SITE}")
