// The page's files, compiled into rpthost from web/page/ (embed.cmake).
#pragma once

#include <string_view>

namespace web {

struct Asset {
  std::string_view path;          // "/", "/app.js", "/style.css"
  std::string_view content_type;
  std::string_view body;
};

// The asset served at path, or nullptr.
const Asset* FindAsset(std::string_view path);

}  // namespace web
