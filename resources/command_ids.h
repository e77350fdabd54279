// The command ids of the menus, accelerator tables, tool bars and response tables, and the
// numbers of the menu and accelerator tables, each named once.
//
// A command id ties a menu item or an accelerator row to the response-table entry that
// carries it out and to the enabler that greys or checks it: searching one name finds them
// all. Commands are named kCm<window><action> (the main window's without a window part);
// ranges by their first and last command. Ids of different windows may share a number (a
// module box's Mute and a panel frame's snapshot selector are both 401): a command goes only
// to the window that has the focus and the frames and windows above it.
//
// Plain numbers without the toolkit, so that the data tables of resources/ can use them. The
// sample-rate commands are the model's, since ensemble files store the chosen one.
#pragma once

#include "model/rate_commands.h"

// --- Menu and accelerator tables -------------------------------------------------------------

// The main window's menu bar and its two sample-rate lists (board rates, wave rates).
inline constexpr int kMainMenuId = 1000;
inline constexpr int kBoardRateMenuId = 1100;
inline constexpr int kWaveRateMenuId = 1101;
// The structure window's menu; the context menus of the module boxes by kind and of the ports.
inline constexpr int kStructureMenuId = 540;
inline constexpr int kBoxMacroMenuId = 400;
inline constexpr int kBoxInstrumentMenuId = 420;
inline constexpr int kBoxProcessingMenuId = 440;
inline constexpr int kBoxTapedeckMenuId = 460;
inline constexpr int kBoxSamplerMenuId = 480;
inline constexpr int kBoxControlMenuId = 481;
inline constexpr int kBoxMonoMenuId = 482;
inline constexpr int kInPortMenuId = 500;
inline constexpr int kOutPortMenuId = 501;
// The panel window's context menu and the control windows' menus by kind.
inline constexpr int kPanelMenuId = 600;
inline constexpr int kCtrlMenuId = 700;
inline constexpr int kCtrlTapedeckMenuId = 701;
inline constexpr int kCtrlSamplerMenuId = 702;
inline constexpr int kCtrlMacroMenuId = 703;
// Accelerators of the structure windows, of the control box and the main window, and of the
// panel frames.
inline constexpr int kStructureAccelId = 540;
inline constexpr int kCtrlBoxAccelId = 570;
inline constexpr int kPanelAccelId = 600;

// --- Main window: "&File" --------------------------------------------------------------------

inline constexpr int kCmNew = 1001;
inline constexpr int kCmOpen = 1002;
inline constexpr int kCmSave = 1003;
inline constexpr int kCmSaveAs = 1004;
// The recent files, entry i as kCmFirstRecent + i, stand before Exit.
inline constexpr int kCmFirstRecent = 5000;
inline constexpr int kCmLastRecent = 5009;
// The framework's own Exit command, which the application carries out.
inline constexpr int kCmExit = 24310;

// --- Main window: "&Edit" --------------------------------------------------------------------

inline constexpr int kCmUndo = 1090;
inline constexpr int kCmRedo = 1091;
// Cut to Select All go to the client structure window, in this order.
inline constexpr int kCmEditCut = 1092;
inline constexpr int kCmEditCopy = 1093;
inline constexpr int kCmEditPaste = 1094;
inline constexpr int kCmEditDelete = 1095;
inline constexpr int kCmEditSelectAll = 1096;

// --- Main window: "&View" (the control box carries them out) ---------------------------------

inline constexpr int kCmShowControlBox = 1014;
inline constexpr int kCmAllPanelsToFront = 1015;
inline constexpr int kCmCloseAllPanels = 1016;
inline constexpr int kCmCloseAllStructures = 1017;
inline constexpr int kCmShowHints = 1018;

// --- Main window: "&System" ------------------------------------------------------------------

inline constexpr int kCmStopAudio = 1005;
inline constexpr int kCmMeasureCpuUsage = 1099;
// "Audio &Port": the port of kind k is kCmAudioPortBase + k.
inline constexpr int kCmAudioPortBase = 1006;
inline constexpr int kCmAudioPortBoard = kCmAudioPortBase + 1;
inline constexpr int kCmAudioPortAudiowerk = kCmAudioPortBase + 2;
inline constexpr int kCmAudioPortSoundcard = kCmAudioPortBase + 3;
inline constexpr int kCmAudioPortActiveMovie = kCmAudioPortBase + 4;
inline constexpr int kCmAudioSettings = 1011;
inline constexpr int kCmMidiSettings = 1012;
inline constexpr int kCmPreferences = 1013;
// "&Sample Rate": the rate commands kCmRateBase .. kCmRate15 (model/rate_commands.h).

// --- Main window: "&Help" (About is the application's) --------------------------------------

inline constexpr int kCmAbout = 1019;
inline constexpr int kCmHelp = 1020;

// --- Structure window ------------------------------------------------------------------------

// "&Open..." of the library pop-ups "&Macros" and "&Instruments".
inline constexpr int kCmStructureOpenMacro = 266;
inline constexpr int kCmStructureOpenInstrument = 267;
inline constexpr int kCmStructurePaste = 268;
inline constexpr int kCmStructureCut = 269;
inline constexpr int kCmStructureCopy = 270;
inline constexpr int kCmStructureDelete = 271;
inline constexpr int kCmStructureSelectAll = 272;
inline constexpr int kCmStructureSaveAs = 273;
inline constexpr int kCmStructureParent = 274;
inline constexpr int kCmStructurePanel = 275;
inline constexpr int kCmStructureMono = 276;
inline constexpr int kCmStructureProperties = 277;
inline constexpr int kCmStructureMute = 278;
// "Modules": the kinds' insert commands lie in this range (the catalogue gives each kind its
// own); the Knob, a Fader in another style, is the one that is no kind's own.
inline constexpr int kCmFirstInsert = 101;
inline constexpr int kCmLastInsert = 319;
inline constexpr int kCmInsertKnob = 103;
// The library items: macros from kCmFirstMacroFile, instruments from kCmFirstInstrumentFile
// up to kCmLastInstrumentFile.
inline constexpr int kCmFirstMacroFile = 14000;
inline constexpr int kCmFirstInstrumentFile = 16000;
inline constexpr int kCmLastInstrumentFile = 17999;

// --- Module box context menus ----------------------------------------------------------------

inline constexpr int kCmBoxMute = 401;
inline constexpr int kCmBoxMono = 402;
inline constexpr int kCmBoxDelete = 403;
inline constexpr int kCmBoxCopy = 404;
inline constexpr int kCmBoxCut = 405;
inline constexpr int kCmBoxSaveAs = 406;
inline constexpr int kCmBoxStructure = 407;
inline constexpr int kCmBoxPanel = 408;
inline constexpr int kCmBoxProperties = 409;
// The WAV commands of tape and sample modules, in this order.
inline constexpr int kCmBoxWavImport = 410;
inline constexpr int kCmBoxWavExport = 411;
inline constexpr int kCmBoxWavReload = 412;
inline constexpr int kCmBoxWavOverwrite = 413;

// --- Port window context menus ---------------------------------------------------------------

inline constexpr int kCmPortCreateControl = 502;
inline constexpr int kCmPortWire = 503;
inline constexpr int kCmPortMute = 504;
inline constexpr int kCmPortProperties = 505;

// --- Panel window ----------------------------------------------------------------------------

// "New": the controls to insert, in the order of the structure editor's "Panel" menu.
inline constexpr int kCmPanelFirstInsert = 601;
inline constexpr int kCmPanelLastInsert = 622;
inline constexpr int kCmPanelLock = 623;
inline constexpr int kCmPanelSnapshots = 624;
inline constexpr int kCmPanelSaveAs = 625;
inline constexpr int kCmPanelStructure = 626;
inline constexpr int kCmPanelParent = 627;
inline constexpr int kCmPanelProperties = 628;
inline constexpr int kCmPanelPaste = 629;
inline constexpr int kCmPanelDelete = 630;
inline constexpr int kCmPanelSelectAll = 631;
inline constexpr int kCmPanelCopy = 632;
inline constexpr int kCmPanelCut = 633;
inline constexpr int kCmPanelMidiLearn = 635;

// --- Control window context menus ------------------------------------------------------------

// "New" of a macro frame: the same controls as the panel's.
inline constexpr int kCmCtrlFirstInsert = 751;
inline constexpr int kCmCtrlLastInsert = 772;
inline constexpr int kCmCtrlDelete = 773;
inline constexpr int kCmCtrlProperties = 774;
inline constexpr int kCmCtrlCopy = 775;
inline constexpr int kCmCtrlCut = 776;
// The WAV commands of tape and sample modules, in this order.
inline constexpr int kCmCtrlWavImport = 777;
inline constexpr int kCmCtrlWavExport = 778;
inline constexpr int kCmCtrlWavReload = 779;
inline constexpr int kCmCtrlWavOverwrite = 780;
inline constexpr int kCmCtrlPaste = 782;
inline constexpr int kCmCtrlSaveAs = 783;
inline constexpr int kCmCtrlStructure = 784;

// --- Panel frame tool bar (gadget ids, the commands they send) -------------------------------

inline constexpr int kCmPanelFrameRecall = 401;  // the snapshot selector changed
inline constexpr int kCmPanelFrameSnapshots = 403;
inline constexpr int kCmPanelFrameReload = 404;
inline constexpr int kCmPanelFrameLearn = 414;
inline constexpr int kCmPanelFrameLock = 415;
// Structure, Properties and Save go on to the panel window, in this order.
inline constexpr int kCmPanelFrameStructure = 416;
inline constexpr int kCmPanelFrameProperties = 417;
inline constexpr int kCmPanelFrameSave = 418;
inline constexpr int kCmPanelFrameOnTop = 419;

// --- Control box tool bars (gadget ids, the commands they send) -------------------------------

inline constexpr int kCmCtrlBoxRunStop = 554;
inline constexpr int kCmCtrlBoxHints = 557;
inline constexpr int kCmCtrlBoxVoices = 11001;
inline constexpr int kCmCtrlBoxSampleRate = 11002;
// The lamps send nothing; their ids name their hint texts.
inline constexpr int kCtrlBoxLampInstrMidi = 550;
inline constexpr int kCtrlBoxLampMidi = 551;
inline constexpr int kCtrlBoxLampAudioOut = 552;
inline constexpr int kCtrlBoxLampAudioIn = 553;
