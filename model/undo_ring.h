// TUndoRing: the snapshot files of an ensemble's undo history, and who owns them.
//
// Snapshots live in the program's data folder ("HelpPath", by default the per-user data
// folder) as "undo<n>.ens": ring files 0 .. "UndoNumber" - 1 hold the snapshots taken before
// changes, negative numbers the redo snapshots (from a counter that only grows during a run).
// The settings value "Undo" names the newest ring file, so that after an abnormal end the next
// start can offer to restore it; a normal end deletes the run's files and writes -1.
//
// Several programs (or ensembles) may run at once. The one that holds an exclusive lock on
// "undo.lock" in the data folder owns the ring there, the "Undo" value, the restore offer and
// the clean-up of what an earlier run left. Any other uses a private sub-folder of its own
// (removed at its end, or by the owner once its lock is free) and never writes "Undo".
// The folder is chosen, and the lock taken, on first use.
//
// Beside its snapshots each ring keeps the path of the document its ensemble works on
// ("undo.path", rewritten whenever the path changes), so that a restore after an abnormal end
// names the file that run had open, whatever other instances did meanwhile.
//
// User-interface thread only.
#pragma once

#include <string>

#include "base/str.h"

class TUndoRing {
 public:
  TUndoRing() = default;
  // The normal end: this run's snapshot files go; the owner writes "Undo" -1.
  ~TUndoRing();
  TUndoRing(const TUndoRing&) = delete;
  TUndoRing& operator=(const TUndoRing&) = delete;

  // Ring file n (negative: a redo snapshot): folder + "/undo<n>.ens".
  TStr FileName(int n);
  // A fresh redo number r; its file is FileName(-r).
  int NewRedoNumber() { return redoCounter++; }
  void DeleteFile(int n);
  // "Undo" := n (-1: none). Only the owner writes it (a ring not used yet writes nothing).
  void NoteNewest(int n);
  bool IsOwner();

  // The ring file an abnormal end left ("Undo" names an existing file), or "". Owner only.
  TStr FindRestoreFile();
  // The document path the earlier run kept beside the restore file; "" when it kept none (the
  // restored ensemble is then untitled). Owner only, before ForgetEarlierRun.
  TStr EarlierDocument();
  // Deletes what an earlier run left: its ring and redo files and the private folders of
  // programs that ended; "Undo" := -1. Owner only, once per run; later calls do nothing.
  void ForgetEarlierRun();

  // The path of the ensemble's document, kept beside the snapshots.
  void NoteDocument(const TStr& path);

  // False when the folder cannot hold snapshots (it cannot be made, something else is in its
  // way, it is not writable): no snapshot can be written for the rest of the run.
  bool IsUsable();
  // The folder snapshots go to (the shared data folder when no private one could be made).
  const TStr& Folder();

 private:
  // Chooses the folder and takes the lock, once.
  void Acquire();
  void MakePrivateFolder(const TStr& base);
  void RemoveStalePrivateFolders();
  void WriteDocument();

  TStr folder;
  TStr document;              // the document's path as last noted
  TStr earlierDocument;       // what the earlier run noted (owner only)
  std::string privateFolder;  // set when this ring is not the owner
  int lockFd = -1;
  bool acquired = false;
  bool owner = false;
  bool earlierRunForgotten = false;
  int redoCounter = 1;
  int highestUsed = -1;  // the highest ring number this run wrote
};
