// The data files written into the data folder, the module reference page, and Help.
#include "app/help.h"

#include <set>
#include <string>
#include <string_view>

#include "base/errors.h"
#include "model/catalogue.h"
#include "model/data_folder.h"
#include "model/files.h"
#include "platform/ui/desktop.h"
#include "resources/data_files.h"

namespace {

// The groups that hold module kinds (a missing index of one group falls back to another
// group's kinds, which the page lists once).
constexpr int kGroups[] = {0, 1, 4, 5, 6, 7, 9};
// Each group is probed at indices 0 to kMaxIndex - 1; an index with no kind of its own may return
// a kind already listed under another group.
constexpr int kMaxIndex = 256;
// Relative to the data folder, beside the embedded help pages. InstallDataFiles regenerates this
// page on every call, so a change in the catalogue's help texts reaches the file.
constexpr const char* kModulesPage = "help/modules.html";
// The one embedded file that InstallDataFiles writes only when missing, so a user's edits to it
// survive every start.
constexpr std::string_view kNewEnsembleTemplate = "new.ens";

// Makes text safe for element content: <, > and & become entities and a newline becomes <br>. Null
// text gives "". Example: "a<b\nc" becomes "a&lt;b<br>c".
std::string Escaped(const char* text) {
  std::string out;
  for (const char* c = text ? text : ""; *c; ++c) {
    switch (*c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '\n':
        out += "<br>";
        break;
      default:
        out += *c;
    }
  }
  return out;
}

// Writes nothing for an empty span, so a kind without outputs gets no empty "Outputs" heading.
// Each port is listed by its longName when that is non-null and non-empty, else by its name.
void AppendPorts(std::string& page, const char* title, std::span<const PortDescriptor> ports) {
  if (ports.empty()) return;
  page += std::string("<h4>") + title + "</h4>\n<dl>\n";
  for (const PortDescriptor& port : ports) {
    const char* name = port.longName && port.longName[0] ? port.longName : port.name;
    page += "<dt>" + Escaped(name) + "</dt><dd>" + Escaped(port.help) + "</dd>\n";
  }
  page += "</dl>\n";
}

}  // namespace

TStr ModuleReferencePage() {
  std::string page =
      "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Zandorine - Modules</title>"
      "<link rel=\"stylesheet\" href=\"style.css\"></head><body>\n"
      "<p><a href=\"index.html\">Contents</a></p>\n<h1>Modules</h1>\n";
  // Kinds are deduplicated by descriptor address, so each kind is listed once, at the first
  // (group, index) pair that returns it.
  std::set<const ModuleDescriptor*> seen;
  for (int group : kGroups) {
    for (int index = 0; index < kMaxIndex; ++index) {
      const ModuleDescriptor* kind = FindModuleDescriptor(nullptr, group, index);
      // insert(...).second is false when the address is already in the set, so that kind is
      // skipped.
      if (!kind || !seen.insert(kind).second) continue;
      page += "<h3>" + Escaped(kind->name) + "</h3>\n<p>" + Escaped(kind->help) + "</p>\n";
      AppendPorts(page, "Inputs", kind->inPorts);
      AppendPorts(page, "Outputs", kind->outPorts);
    }
  }
  page += "</body></html>\n";
  return page.c_str();
}

bool InstallDataFiles(const TStr& folder) {
  // Stays true only if every write succeeds. A failure does not stop the loop.
  bool written = true;
  for (const TEmbeddedFile& file : DataFiles()) {
    const std::string_view bytes(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    const TStr path = JoinPath(folder, file.name);
    // The template is the user's to edit; the help pages are the program's own.
    const bool userOwned = std::string_view(file.name) == kNewEnsembleTemplate;
    // `written` comes after the call, so a failed write cannot short-circuit the writes of the
    // remaining files.
    written = (userOwned ? WriteDataFileIfMissing(path, bytes) : ReplaceDataFileIfDifferent(path, bytes)) && written;
  }
  return ReplaceDataFileIfDifferent(JoinPath(folder, kModulesPage), ModuleReferencePage().CStr()) && written;
}

TStr HelpIndexPath(const TStr& folder) {
  return JoinPath(folder, "help/index.html");
}

void OpenHelp(const TStr& folder) {
  const TStr page = HelpIndexPath(folder);
  // Writes the data files only when the index page is missing. The open is tried whatever the
  // install returns, and a failed open reports the path.
  if (!FileExists(page)) InstallDataFiles(folder);
  if (!Desktop().OpenDocument(page)) {
    MsgBox(TStr("The help could not be opened in the web browser:\n") + page);
  }
}
