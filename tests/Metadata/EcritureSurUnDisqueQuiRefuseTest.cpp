// SPDX-License-Identifier: GPL-3.0-or-later
#include "Metadata/MetadataWriter.h"

#include "Models/Langues/FicheDeLangue.h"
#include "Models/Records/Photo.h"
#include "Models/Reglages/JeuDeChamps.h"
#include "SidecarsDeTest.h"
#include "support/ImagesDeTest.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using MetadataWriter::WriteResult;

namespace {
// While it lives, no file of the process grows beyond `octets`: a write past it fails with the
// system's EFBIG, as one on a full disk fails with ENOSPC (the signal that would end the program
// is ignored meanwhile).
class LimiteDeTailleDesFichiers {
public:
    explicit LimiteDeTailleDesFichiers(rlim_t octets)
    {
        // The signal is ignored before the limit is lowered: the default action of SIGXFSZ ends
        // the process, and the failed write could then never come back as an error.
        ancienSignal = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &ancienne);
        // Starting from the old limits leaves the hard limit as it was. An unprivileged process
        // cannot raise a lowered hard limit again, so only the soft one changes.
        rlimit limite = ancienne;
        limite.rlim_cur = octets;
        ::setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteDeTailleDesFichiers()
    {
        ::setrlimit(RLIMIT_FSIZE, &ancienne);
        // The handler returns last, once the small limit is gone.
        std::signal(SIGXFSZ, ancienSignal);
    }
    LimiteDeTailleDesFichiers(const LimiteDeTailleDesFichiers&) = delete;
    LimiteDeTailleDesFichiers& operator=(const LimiteDeTailleDesFichiers&) = delete;

private:
    rlimit ancienne{};
    void (*ancienSignal)(int) = nullptr;
};
} // namespace

TEST(UnEcrivainSurUnDisqueQuiRefuse, givesTheSystemsReasonAndLeavesTheOriginalAlone)
{
    QTemporaryDir dossier;
    const QByteArray original = ImagesDeTest::image(u"jpg"_s, {u"-XMP-dc:Description=Ancien"_s});
    // The photo must be larger than the 1024 bytes allowed below, or rewriting it could succeed
    // and prove nothing.
    ASSERT_GT(original.size(), 2048);
    const QString chemin = SidecarsDeTest::ecrire(dossier, original, u"photo.jpg"_s);
    Photo photo(u"photo.jpg"_s, chemin, u"jpg"_s);
    photo.enregistrerFiche({u"Port"_s, u"Bateaux au port"_s, {u"bateau"_s, u"port"_s}}, MetadataLanguage::francais);

    // Declared outside the block, so that the checks run after the destructor has lifted the
    // limit.
    WriteResult resultat = WriteResult::ecrit();
    {
        const LimiteDeTailleDesFichiers limite(1024);
        resultat = MetadataWriter::writeInPlace(photo, chemin, {false, {}, false}, JeuDeChamps::parDefaut());
    }
    EXPECT_EQ(resultat, WriteResult::echec(u"Le fichier est trop grand pour ce disque."_s));
    EXPECT_EQ(SidecarsDeTest::lire(chemin), original);
    // Hidden entries are listed too, so a leftover temporary file would fail the test.
    EXPECT_EQ(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList{u"photo.jpg"_s});
}
