// The numbers of the dialog templates and of the controls in them.
//
// A template's number (`kDlg...`) is what a dialog is built on; a control's number (`kIdc...`)
// ties its row in the template (resources/dialogs_<topic>.cpp) to the code that reads it and to
// the tests that press it. Each dialog's group lists its template, then its controls in the
// order of their numbers. Radio buttons of one run have consecutive numbers in the order of
// their choices: code that reads a run counts on from the first.
//
// Every template closes with the standard buttons, whose numbers are those of the pressed
// button: IDOK (1) and IDCANCEL (2) of base/prompter.h.
#pragma once

#include "base/prompter.h"

// --- About box and start dialog -----------------------------------------------------------------
inline constexpr int kDlgAbout = 22000;
inline constexpr int kIdcAboutVersion = 22002;
// The program's picture; the start dialog shows it too.
inline constexpr int kIdcAboutPicture = 22003;
inline constexpr int kDlgStart = 22004;

// --- Snapshots of a panel -----------------------------------------------------------------------
inline constexpr int kDlgSnapshots = 1800;
inline constexpr int kIdcSnapList = 1801;
inline constexpr int kIdcSnapOverwrite = 1802;
inline constexpr int kIdcSnapDelete = 1803;
inline constexpr int kIdcSnapNumber = 1804;
inline constexpr int kIdcSnapName = 1805;
inline constexpr int kIdcSnapStore = 1806;

// --- Preferences sheet, one template per page ---------------------------------------------------
inline constexpr int kDlgPrefDirectories = 1900;
inline constexpr int kIdcPrefInstruments = 1901;
inline constexpr int kIdcPrefMacros = 1902;

inline constexpr int kDlgPrefAppearance = 1910;
inline constexpr int kIdcPrefColorChange = 1911;
inline constexpr int kIdcPrefColorReset = 1912;

inline constexpr int kDlgPrefFiles = 1920;
inline constexpr int kIdcPrefBackups = 1921;
inline constexpr int kIdcPrefReload = 1922;
inline constexpr int kIdcPrefOpenPanels = 1923;
// The undo modes: a run whose numbers are not in the order the page shows them.
inline constexpr int kIdcPrefNoUndo = 1924;
inline constexpr int kIdcPrefAllUndo = 1925;
inline constexpr int kIdcPrefImportantUndo = 1926;
inline constexpr int kIdcPrefUndoNumber = 1927;

inline constexpr int kDlgPrefUsage = 1930;
inline constexpr int kIdcPrefMaxUsage = 1931;

// --- Port properties ----------------------------------------------------------------------------
inline constexpr int kDlgPortProperties = 7900;
inline constexpr int kIdcPortLabel = 7901;
inline constexpr int kIdcPortType = 7902;
inline constexpr int kIdcPortInfo = 7903;
inline constexpr int kIdcPortMute = 7904;
inline constexpr int kIdcPortMono = 7905;

// --- MIDI ports ---------------------------------------------------------------------------------
inline constexpr int kDlgMidiPort = 8000;
inline constexpr int kIdcMidiAvailableIn = 8001;
inline constexpr int kIdcMidiInstalledIn = 8002;
inline constexpr int kIdcMidiInsertIn = 8003;
inline constexpr int kIdcMidiDeleteIn = 8004;
inline constexpr int kIdcMidiAvailableOut = 8005;
inline constexpr int kIdcMidiInstalledOut = 8006;
inline constexpr int kIdcMidiInsertOut = 8007;
inline constexpr int kIdcMidiDeleteOut = 8008;

// --- Instrument properties ----------------------------------------------------------------------
inline constexpr int kDlgInstrument = 8500;
inline constexpr int kIdcInstrLabel = 8501;
inline constexpr int kIdcInstrFile = 8502;
inline constexpr int kIdcInstrInfo = 8503;
inline constexpr int kIdcInstrMute = 8504;
inline constexpr int kIdcInstrVoices = 8505;
inline constexpr int kIdcInstrUpperNoteLimit = 8506;
inline constexpr int kIdcInstrLowerNoteLimit = 8507;
inline constexpr int kIdcInstrSustainControl = 8508;
inline constexpr int kIdcInstrHoldControl = 8509;
inline constexpr int kIdcInstrNoteShift = 8510;
// The receive channels 1 to 16, a check box each.
inline constexpr int kIdcInstrChannel1 = 8511;
inline constexpr int kIdcInstrChannel2 = 8512;
inline constexpr int kIdcInstrChannel3 = 8513;
inline constexpr int kIdcInstrChannel4 = 8514;
inline constexpr int kIdcInstrChannel5 = 8515;
inline constexpr int kIdcInstrChannel6 = 8516;
inline constexpr int kIdcInstrChannel7 = 8517;
inline constexpr int kIdcInstrChannel8 = 8518;
inline constexpr int kIdcInstrChannel9 = 8519;
inline constexpr int kIdcInstrChannel10 = 8520;
inline constexpr int kIdcInstrChannel11 = 8521;
inline constexpr int kIdcInstrChannel12 = 8522;
inline constexpr int kIdcInstrChannel13 = 8523;
inline constexpr int kIdcInstrChannel14 = 8524;
inline constexpr int kIdcInstrChannel15 = 8525;
inline constexpr int kIdcInstrChannel16 = 8526;
inline constexpr int kIdcInstrProgChange = 8528;
inline constexpr int kIdcInstrIncremental = 8529;
inline constexpr int kIdcInstrPanelToMidiOut = 8530;
inline constexpr int kIdcInstrRemoteToMidiOut = 8531;
inline constexpr int kIdcInstrMaxUnison = 8532;
inline constexpr int kIdcInstrMinUnison = 8533;
inline constexpr int kIdcInstrTune = 8534;
inline constexpr int kIdcInstrUnisonSpread = 8535;
inline constexpr int kIdcInstrSoftTakeover = 8536;
inline constexpr int kIdcInstrAutoVoiceReduction = 8537;

// --- Module properties: one template per dialog class -------------------------------------------
inline constexpr int kDlgModConstant = 7060;
inline constexpr int kDlgModButton = 7080;
inline constexpr int kDlgModFader = 7100;
inline constexpr int kDlgModSwitch = 7120;
inline constexpr int kDlgModCtrlSelAt = 7140;
inline constexpr int kDlgModSelNoteGate = 7160;
inline constexpr int kDlgModMidiPoly = 7180;
inline constexpr int kDlgModMidiCaStg = 7200;
inline constexpr int kDlgModMidiPitchbend = 7220;
inline constexpr int kDlgModProcessing = 7240;
inline constexpr int kDlgModMonoMod = 7260;
inline constexpr int kDlgModTapedeck = 7280;
inline constexpr int kDlgModDelay = 7300;
inline constexpr int kDlgModStaticDelay = 7320;
inline constexpr int kDlgModSampler = 7340;
inline constexpr int kDlgModMacro = 7360;
inline constexpr int kDlgModMidiStart = 7380;
inline constexpr int kDlgModMidiSync = 7400;
inline constexpr int kDlgModMidiClock = 7420;
inline constexpr int kDlgModComment = 7440;
inline constexpr int kDlgModLamp = 7460;
// A meter template in dB that no dialog class shows: the tables leave it out.
inline constexpr int kDlgModMeterDb = 7480;
inline constexpr int kDlgModMeter = 7500;
inline constexpr int kDlgModSmootherA = 7520;
inline constexpr int kDlgModSmootherE = 7540;
inline constexpr int kDlgModEtmCtrl = 7560;
inline constexpr int kDlgModEtmPolyAt = 7580;
inline constexpr int kDlgModEtmNote = 7600;

// --- Module properties: the controls, shared by every module template ---------------------------
// A number means the same field wherever it appears, though its caption follows the kind.
inline constexpr int kIdcModLabel = 7001;
inline constexpr int kIdcModInfo = 7002;
inline constexpr int kIdcModInstrument = 7003;
// The module's file (macros) or its sample's file (tapes and samplers).
inline constexpr int kIdcModFile = 7004;
inline constexpr int kIdcModVoices = 7005;
inline constexpr int kIdcModMono = 7006;
inline constexpr int kIdcModMute = 7007;
// The high value: "Max", "On Value", a buffer's length, a smoother's transition time.
inline constexpr int kIdcModHighValue = 7008;
// The low value: "Min", "Off Value", "Output Value", the constant, a smoother's event rate.
inline constexpr int kIdcModLowValue = 7009;
inline constexpr int kIdcModStepSize = 7010;
inline constexpr int kIdcModUpperLimit = 7011;
inline constexpr int kIdcModLowerLimit = 7012;
inline constexpr int kIdcModControllerNo = 7013;
// A button's mode.
inline constexpr int kIdcModTrigger = 7014;
inline constexpr int kIdcModGate = 7015;
inline constexpr int kIdcModToggle = 7016;
inline constexpr int kIdcModRemote = 7017;
// The remote type: two or three choices.
inline constexpr int kIdcModRemoteController = 7018;
inline constexpr int kIdcModRemotePolyAt = 7019;
inline constexpr int kIdcModRemoteNote = 7020;
// "Soft Takeover"; "Use Continue " on the start source.
inline constexpr int kIdcModSoftTakeover = 7021;
inline constexpr int kIdcModSnapIsolate = 7022;
// A fader's style.
inline constexpr int kIdcModFader = 7023;
inline constexpr int kIdcModKnob = 7024;
inline constexpr int kIdcModShowValue = 7025;
inline constexpr int kIdcModShowLabel = 7026;
inline constexpr int kIdcModPanelToMidiOut = 7027;
inline constexpr int kIdcModRemoteToMidiOut = 7028;
inline constexpr int kIdcModIncremental = 7029;
// The interpolation; a third choice would follow them, but no template offers it.
inline constexpr int kIdcModInterpolationNone = 7030;
inline constexpr int kIdcModInterpolationLinear = 7031;
inline constexpr int kIdcModLoop = 7033;
inline constexpr int kIdcModLoopedWaveform = 7034;
// A sampler's play direction.
inline constexpr int kIdcModForward = 7035;
inline constexpr int kIdcModBackward = 7036;
inline constexpr int kIdcModAlternating = 7037;
inline constexpr int kIdcModSaveSample = 7038;
inline constexpr int kIdcModRootNote = 7039;
// "Show Control"; "Show Frame" on macros.
inline constexpr int kIdcModShowControl = 7040;
inline constexpr int kIdcModSmallDesign = 7041;
// The clock lists of the sync source.
inline constexpr int kIdcModRate = 7042;
inline constexpr int kIdcModDuration = 7043;
// A lamp's colour.
inline constexpr int kIdcModLampRed = 7044;
inline constexpr int kIdcModLampGreen = 7045;
inline constexpr int kIdcModLampBlue = 7046;
inline constexpr int kIdcModLampYellow = 7047;

// --- Audiowerk8 port ----------------------------------------------------------------------------
inline constexpr int kDlgAw8 = 650;
inline constexpr int kIdcAw8Analog = 651;
inline constexpr int kIdcAw8Digital = 652;
inline constexpr int kIdcAw8Buffer = 653;
inline constexpr int kIdcAw8BufferTime = 654;
inline constexpr int kIdcAw8Fast = 655;
inline constexpr int kIdcAw8Safe = 656;

// --- DSP board port -----------------------------------------------------------------------------
inline constexpr int kDlgZanBoard = 660;
inline constexpr int kIdcZanBoardSingle = 661;
inline constexpr int kIdcZanBoardDouble = 662;

// --- Sound-card port ----------------------------------------------------------------------------
inline constexpr int kDlgSoundcard = 9000;
inline constexpr int kIdcSoundcardOutPort = 9001;
inline constexpr int kIdcSoundcardInPort = 9002;
// The resolution: 5, 10 and 20 ms.
inline constexpr int kIdcSoundcard5Ms = 9003;
inline constexpr int kIdcSoundcard10Ms = 9004;
inline constexpr int kIdcSoundcard20Ms = 9005;
inline constexpr int kIdcSoundcardRecordAhead = 9006;
inline constexpr int kIdcSoundcardRecordAheadTime = 9007;
inline constexpr int kIdcSoundcardPlayAhead = 9008;
inline constexpr int kIdcSoundcardPlayAheadTime = 9009;
inline constexpr int kIdcSoundcardUnderruns = 9010;
inline constexpr int kIdcSoundcardRealTime = 9011;
