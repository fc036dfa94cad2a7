// SPDX-License-Identifier: GPL-3.0-or-later
// The character set of the texts of an IIM record, with or without its declaration (1:90).
#include "Files/AtelierDImages.h"

#include "Files/ImageFileService.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace IFS = ImageFileService;

TEST(TheTextsOfAnIIMRecord, areReadAsUtf8WhenTheyAreElseAsTheWesternCharacterSetOfWindows)
{
    const struct {
        const char* nom;
        QStringList reglages; // exiftool's options that choose how the bytes are written
        QString legende;
        QStringList motsCles;
        QString ville;
        QString auteur;
    } cas[]{
        // Latin-1, the texts ending with an accented letter.
        {"Latin-1 without a declaration", {}, u"Terrasse du café"_s, {u"été"_s, u"Noël"_s}, u"Besançon"_s, u"Zoé"_s},
        // Windows-1252 puts quotation marks, dashes, the euro sign and the ligature at 0x80-0x9F.
        {"Windows-1252 without a declaration", {}, u"L’été – 5 €"_s, {u"“Œuvre”"_s, u"…"_s}, u"Saint-Brévin"_s,
            u"Zoë Œhl"_s},
        {"UTF-8 without a declaration", {u"-charset"_s, u"iptc=UTF8"_s}, u"Terrasse du café"_s, {u"été"_s, u"港口"_s},
            u"Besançon"_s, u"Zoé"_s},
        {"UTF-8 declared", {u"-IPTC:CodedCharacterSet=UTF8"_s}, u"Terrasse du café 港口"_s, {u"été"_s, u"Noël"_s},
            u"Besançon"_s, u"Zoé"_s},
    };
    AtelierDImages atelier;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QStringList etiquettes = c.reglages;
        etiquettes << u"-IPTC:Caption-Abstract="_s + c.legende << u"-IPTC:City="_s + c.ville
                   << u"-IPTC:By-line="_s + c.auteur;
        for (const QString& motCle : c.motsCles)
            etiquettes << u"-IPTC:Keywords="_s + motCle;
        const QString chemin = atelier.image(QString::fromLatin1(c.nom) + u".jpg"_s, 16, 16, etiquettes);
        IFS::FileFacts faits = IFS::readFacts(chemin);
        faits.normalize();
        EXPECT_EQ(faits.existingCaption, c.legende);
        EXPECT_EQ(faits.existingKeywords, c.motsCles);
        EXPECT_EQ(faits.existingCity, c.ville);
        EXPECT_EQ(faits.existingCreator, c.auteur);
    }
}
