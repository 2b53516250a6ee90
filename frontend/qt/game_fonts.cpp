// The game's own font configuration, and the desktop's face added to it for the boxes.
#include "frontend/qt/game_fonts.h"

#include <fontconfig/fontconfig.h>
#include <QByteArray>
#include <QFontDatabase>
#include <QString>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>

#include "frontend/qt/qt_canvas.h"

namespace drel::qt {
namespace {

struct ConfigDeleter {
  void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
using Config = std::unique_ptr<FcConfig, ConfigDeleter>;
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;
using FontSet = std::unique_ptr<FcFontSet, FontSetDeleter>;
using ObjectSet = std::unique_ptr<FcObjectSet, ObjectSetDeleter>;

const FcChar8* Chars(const char* text) {
  return reinterpret_cast<const FcChar8*>(text);
}

// In place of every folder the system's rules name, the folders of the window's faces, and of
// their fonts those faces alone; nothing if a face is missing.
std::string FacesAlone() {
  std::set<std::string> folders;
  std::string accepted;
  for (const char* file : FaceFiles()) {
    const std::filesystem::path path(file);
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    folders.insert(path.parent_path().string());
    accepted += std::string("<glob>") + file + "</glob>";
  }
  std::string xml = "<fontconfig><reset-dirs/>";
  for (const std::string& folder : folders) xml += "<dir>" + folder + "</dir>";
  return xml + "<selectfont><rejectfont><glob>*</glob></rejectfont><acceptfont>" + accepted +
         "</acceptfont></selectfont></fontconfig>";
}

// The system's rules, as fontconfig finds them (its own file, the user's, the environment's),
// with the window's faces alone, read from the same caches as every program's.
Config GameConfiguration() {
  const std::string faces = FacesAlone();
  if (faces.empty()) return nullptr;
  Config config(FcConfigCreate());
  if (!config || !FcConfigParseAndLoad(config.get(), nullptr, FcTrue) ||
      !FcConfigParseAndLoadFromMemory(config.get(), Chars(faces.c_str()), FcTrue) ||
      !FcConfigBuildFonts(config.get())) {
    return nullptr;
  }
  return config;
}

std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch) return {};
  return reinterpret_cast<const char*>(value);
}

// The files of every style of the family the configuration matches for `family`, the matched
// one first.
std::vector<std::string> FamilyFiles(FcConfig* config, const QString& family) {
  const Pattern request(FcPatternCreate());
  const QByteArray name = family.toUtf8();
  FcPatternAddString(request.get(), FC_FAMILY, Chars(name.constData()));
  FcConfigSubstitute(config, request.get(), FcMatchPattern);
  FcDefaultSubstitute(request.get());
  FcResult result = FcResultNoMatch;
  const Pattern match(FcFontMatch(config, request.get(), &result));
  if (!match) return {};
  std::vector<std::string> files = {StringOf(match.get(), FC_FILE)};
  const Pattern sameFamily(FcPatternCreate());
  const std::string matched = StringOf(match.get(), FC_FAMILY);
  FcPatternAddString(sameFamily.get(), FC_FAMILY, Chars(matched.c_str()));
  const ObjectSet fileOnly(FcObjectSetBuild(FC_FILE, nullptr));
  const FontSet styles(FcFontList(config, sameFamily.get(), fileOnly.get()));
  for (int k = 0; styles && k < styles->nfont; ++k) {
    const std::string file = StringOf(styles->fonts[k], FC_FILE);
    if (file != files.front()) files.push_back(file);
  }
  return files;
}

bool Holds(FcConfig* config, const std::string& file) {
  const Pattern request(FcPatternCreate());
  FcPatternAddString(request.get(), FC_FILE, Chars(file.c_str()));
  const ObjectSet fileOnly(FcObjectSetBuild(FC_FILE, nullptr));
  const FontSet found(FcFontList(config, request.get(), fileOnly.get()));
  return found && found->nfont > 0;
}

}  // namespace

void UseGameFontConfiguration() {
  const Config config = GameConfiguration();
  // The current configuration takes a reference of its own.
  if (!config || !FcConfigSetCurrent(config.get())) FcInit();
}

void AddDesktopFaces(std::initializer_list<QFont> fonts) {
  const Config system(FcInitLoadConfigAndFonts());
  if (!system) return;
  bool added = false;
  for (const QFont& font : fonts) {
    const std::vector<std::string> files = FamilyFiles(system.get(), font.family());
    if (files.empty() || files.front().empty() || Holds(FcConfigGetCurrent(), files.front())) {
      continue;
    }
    for (const std::string& file : files) {
      added = QFontDatabase::addApplicationFont(QString::fromStdString(file)) >= 0 || added;
    }
  }
  if (!added) return;
  // The toolkit keeps what it has resolved a family to, the default sans among them, until an
  // application font goes: one more is added and taken away, so the boxes' fonts are resolved
  // anew.
  const std::vector<const char*> faces = FaceFiles();
  QFontDatabase::removeApplicationFont(QFontDatabase::addApplicationFont(faces.front()));
}

}  // namespace drel::qt
