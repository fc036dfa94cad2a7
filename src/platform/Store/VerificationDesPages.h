// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

class FichierDeMagasin;

// SQLite's quick check of a store at opening: every page read and the structure of each b-tree
// checked (no index compared with its table). Measured at 100,000 photos (a 70 MB file): 178 ms,
// an eighth of loading the photo list, too much for every start; so it runs only on files up to
// tailleMaximaleVerifiee (about 40 ms), and a larger store shows its damaged pages when a read
// of them fails (ErreurDeStockage::Genre::abimee as well).
namespace VerificationDesPages {

inline constexpr qint64 tailleMaximaleVerifiee = qint64{16} * 1024 * 1024;

// Throws ErreurDeStockage::Genre::abimee when the check finds a damaged page; reads only, so
// the file is left as it is. Does nothing for a file larger than tailleMaximaleVerifiee.
void verifier(const FichierDeMagasin& fichier, qint64 tailleDuFichier);

} // namespace VerificationDesPages
