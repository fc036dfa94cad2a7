// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// Remote paths as every transfer protocol builds them: components separated by "/", an absolute
// path beginning with "/". Pure functions, safe on any thread.

// The components of a path: empty ones and lone "." dropped, ".." and everything else kept in
// order ("/a//b/./c/" gives a, b, c).
[[nodiscard]] QStringList composantsDeChemin(const QString& chemin);

// One path per folder level, shortest first, keeping a leading "/" ("/a/b" gives /a, /a/b);
// nothing for a path without components.
[[nodiscard]] QStringList cheminsSuccessifs(const QString& chemin);

// The path of `relatif` inside the folder `base`: absolute when `base` is; a leading "/" of
// `relatif` changes nothing ("/photos/" and "x.jpg" give /photos/x.jpg).
[[nodiscard]] QString cheminJoint(const QString& base, const QString& relatif);

// The hidden name a file is uploaded under before it takes its own: ".pictavo-", 16 hexadecimal
// digits drawn from the name, ".part" (30 bytes whatever the name, so that it fits wherever the
// final name does). The same name always gives the same provisional name, so that a cut upload is
// found again.
[[nodiscard]] QString nomProvisoire(const QString& nom);

// Where the older file at `chemin` waits while a new one takes its name, on a server that does
// not replace a file in one step: beside it, under the provisional name of "/" and its name, which
// no photo's own provisional name can be (no file name holds a "/"). Stored servers may hold files
// under it: it never changes.
[[nodiscard]] QString cheminMisDeCote(const QString& chemin);
