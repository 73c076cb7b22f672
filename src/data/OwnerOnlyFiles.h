#pragma once

#include <QString>

// The data key is built into the program, so a data file's mode is what
// keeps other local users out of it: every file that holds the data (the
// data file, its backups, the copies made while converting) is the owner's
// alone.
namespace OwnerOnlyFiles {

// Creates an empty file readable and writable by its owner only, unless a
// file is already there. False when it could not be created.
bool Create(const QString& path);

// Takes the group's and others' permissions away from a file of this user;
// a file of someone else, or one whose mode cannot be changed, is left as it
// is (not an error).
void Restrict(const QString& path);

// Gives file the owner's permissions of model, and none to anybody else.
void TakeOwnerMode(const QString& model, const QString& file);

// Puts the file `from` in place of `to` with one rename, so that at every
// moment `to` is either the old file or the new one. The new file is flushed
// to the disk first. False (and nothing changed) when the rename failed.
bool Replace(const QString& from, const QString& to);

} // namespace OwnerOnlyFiles
