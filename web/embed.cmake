# Writes OUTPUT: a C++ file defining web::FindAsset over the page's files in PAGE.
file(READ ${PAGE}/index.html index)
file(READ ${PAGE}/app.js app)
file(READ ${PAGE}/style.css style)
file(WRITE ${OUTPUT} "#include \"web/assets.h\"
namespace web {
namespace {
const Asset kAssets[] = {
  {\"/\", \"text/html; charset=utf-8\", R\"page_asset(${index})page_asset\"},
  {\"/app.js\", \"text/javascript; charset=utf-8\", R\"page_asset(${app})page_asset\"},
  {\"/style.css\", \"text/css; charset=utf-8\", R\"page_asset(${style})page_asset\"},
};
}  // namespace
const Asset* FindAsset(std::string_view path) {
  for (const Asset& asset : kAssets) {
    if (asset.path == path) return &asset;
  }
  return nullptr;
}
}  // namespace web
")
