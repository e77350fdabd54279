// The application tests' fixtures.
#include "tests/app/app_fixture.h"

#include <algorithm>

#include "engine/engine_core.h"
#include "platform/ui/menu.h"
#include "resources/app_menus.h"

// Shared by the factory, each new fake port and the port's usage methods. A port copies it when
// made, so kind, channels, board rates and the settings dialog stay as they were then. Overload,
// clips, usage and device status are read from here on every call. The fixture resets it for each
// test.
TFakePortSettings& FakePortSettings() {
  static TFakePortSettings settings;
  return settings;
}

TFakePort::TFakePort(KEnsemble& ensemble) : TAudioInOut(ensemble), settings(FakePortSettings()) {
  SetStartRate(44100.0f, 1.0f);
}

std::vector<int>& UsableFakeKinds() {
  static std::vector<int> kinds;
  return kinds;
}

namespace {

// Kind 0 means the kind already set in the settings. Any other kind must be listed in
// UsableFakeKinds or no port is made. For example, with usable {2}, kind 3 gives null, while kind
// 2 is written back with boardRates false before the port copies the settings.
IAudioInOut* NewFakePort(int kind, KEnsemble& ensemble) {
  if (kind == kDriverNone) kind = FakePortSettings().kind;
  const std::vector<int>& usable = UsableFakeKinds();
  if (kind != kDriverNone && std::find(usable.begin(), usable.end(), kind) == usable.end()) {
    return nullptr;
  }
  FakePortSettings().kind = kind;
  FakePortSettings().boardRates = kind == kDriverBoard;
  return new TFakePort(ensemble);
}

}  // namespace

const TEngineFactory& FakePortFactory() {
  // Pairs the real engine core with the fake port maker.
  static constexpr TEngineFactory factory{&NewEngineCore, &NewFakePort};
  return factory;
}

// Every box is recorded before it is answered. An empty queue answers IDNO, so an unscripted
// question gets No.
int TScriptedPrompter::MessageBox(const TStr& text, const TStr& caption, unsigned style) {
  texts.emplace_back(text.CStr());
  styles.push_back(style);
  captions.emplace_back(caption.CStr());
  if (answers.empty()) return IDNO;
  const int answer = answers.front();
  answers.pop_front();
  return answer;
}

bool TScriptedPrompter::OpenFileDialog(const TFileDialogRequest& request, TStr& path) {
  // Recorded even when the dialog is cancelled.
  openedIn = request.directory;
  if (openPath.IsEmpty()) return false;
  path = openPath;
  return true;
}

bool TScriptedPrompter::SaveFileDialog(const TFileDialogRequest&, TStr& path) {
  ++saveDialogs;
  if (savePath.IsEmpty()) return false;
  path = savePath;
  return true;
}

int TScriptedPrompter::Count(const std::string& start) const {
  // rfind(start, 0) == 0 is a starts-with test, so an empty `start` counts every box.
  return int(std::count_if(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(start, 0) == 0; }));
}

bool TFakeDesktop::IsOnScreen(const TRect& rect) {
  // True when the rect overlaps the screen at all. For example, left -100 and right 10 is on
  // screen.
  return rect.left < 1024 && rect.right > 0 && rect.top < 768 && rect.bottom > 0;
}

bool TFakeDesktop::OpenDocument(const TStr& path) {
  // Recorded even when `opens` reports failure.
  opened.emplace_back(path.CStr());
  return opens;
}

// Swaps in the fakes, which the destructor restores, and resets the static port state that would
// otherwise carry over from earlier tests.
AppFixture::AppFixture() {
  oldPrompter = SetPrompter(&prompter);
  oldDesktop = SetDesktop(&desktop);
  FakePortSettings() = TFakePortSettings();
  UsableFakeKinds().clear();
  setup.mode = TAppMode::Standalone;
  setup.engine = &FakePortFactory();
  setup.isAudioPortSupported = [](int kind, int currentKind) {
    const std::vector<int>& usable = UsableFakeKinds();
    // Counts as usable when the kind is none, the current kind, or listed.
    return int(kind == kDriverNone || kind == currentKind ||
               std::find(usable.begin(), usable.end(), kind) != usable.end());
  };
  setup.portKinds = {kDriverBoard, kDriverAudioWerk, kDriverMultiMedia};
  setup.newMidiBackend = [this]() -> std::unique_ptr<IMidiBackend> {
    auto backend = std::make_unique<TFakeMidiBackend>(midiInputs);
    midi = backend.get();
    return backend;
  };
  setup.mainMenu = StandaloneMainMenu();
}

AppFixture::~AppFixture() {
  // A window still open gets one scripted IDNO, so its save query answers No. The prompter and
  // desktop are restored only after the app is gone and its events are pumped.
  if (window) {
    prompter.answers.clear();
    prompter.answers.push_back(IDNO);
    Close();
  }
  app.reset();
  Pump();
  SetDesktop(oldDesktop);
  SetPrompter(oldPrompter);
}

TEnsembleWindow& AppFixture::Start() {
  // Replaces any earlier app, so a test can Start again after Close.
  app = std::make_unique<zandoriApp>(setup);
  app->InitMainWindow();
  window = app->GetEnsembleWindow();
  EXPECT_TRUE(window->Create());
  window->Show(SW_SHOWNORMAL);
  Pump();
  return *window;
}

bool AppFixture::Close() {
  window->CloseWindow();
  // A handle that survives CloseWindow means the close was refused. The window is kept and false
  // is returned.
  if (window->GetHandle()) return false;
  app->SetMainWindow(nullptr);  // deletes the window
  window = nullptr;
  midi = nullptr;
  return true;
}

void AppFixture::Pump(int rounds) {
  for (int i = 0; i < rounds; ++i) QApplication::processEvents();
}

bool AppFixture::Enabled(int command) {
  TCommandEnabler enabler(command);
  window->RouteCommandEnable(enabler);
  return enabler.IsEnabled();
}

int AppFixture::Checked(int command) {
  const unsigned state = window->GetMenu()->GetMenuState(command, MF_BYCOMMAND);
  // A check mark in the menu wins. Otherwise the command's enabler decides, which covers commands
  // absent from the menu.
  if (state != kNoMenuItem && (state & MF_CHECKED)) return 1;
  TCommandEnabler enabler(command);
  window->RouteCommandEnable(enabler);
  return enabler.GetCheck();
}

TStr AppFixture::MenuText(int command) {
  return window->GetMenu()->GetMenuString(command, MF_BYCOMMAND);
}

KSModul& AppFixture::AddModule(int group, int index) {
  KSModul* module = Root().InsertModule(group, index, kPlaceAtNewChild, true);
  EXPECT_NE(module, nullptr);
  Ensemble().SetModified();
  return *module;
}
