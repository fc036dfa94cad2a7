// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Texte/CouperAuMot.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CouperAuMot, cutsATooLongTextAfterItsLastWholeWord)
{
    struct Cas {
        QString texte;
        qsizetype limite;
        QString attendu;
    };
    const Cas cas[] = {
        {u"Coucher de soleil"_s, 64, u"Coucher de soleil"_s},
        {u"Coucher de soleil"_s, 17, u"Coucher de soleil"_s}, // juste à la limite
        {u"Coucher de soleil sur le port"_s, 20, u"Coucher de soleil"_s},
        {u"Coucher de soleil, sur le port"_s, 19, u"Coucher de soleil"_s}, // virgule ôtée
        {u"Le port - vue de nuit"_s, 9, u"Le port"_s},                     // tiret ôté
        {u"Le port de Marseille"_s, 11, u"Le port de"_s},                  // coupé sur l'espace même
        {u"Sonnenuntergangsstimmung am Meer"_s, 10, u"Sonnenunte"_s},      // aucun espace
        {u" Sonnenuntergangsstimmung"_s, 10, u" Sonnenunt"_s},             // rien avant l'espace
        {u"港口的日落，渔船归来。海鸥飞翔"_s, 12, u"港口的日落，渔船归来"_s},
        {u"港口的日落 渔船归来海鸥飞翔"_s, 10, u"港口的日落 渔船归来"_s}, // l'espace ne coupe pas les idéogrammes
        {u"Sunset over the old harbour 港口的日落"_s, 20, u"Sunset over the old"_s}, // idéogrammes après la coupe
        {u"Café crème à Montmartre"_s, 12, u"Café crème"_s},
        {u"Cafe\u0301 cre\u0300me a\u0300 Montmartre"_s, 12, u"Cafe\u0301 cre\u0300me"_s}, // caractères, pas codets
        {u"👨‍👩‍👧 en vacances au bord de la mer"_s, 12, u"👨‍👩‍👧 en"_s},
        {u""_s, 0, u""_s},
        {u"abc"_s, 0, u""_s},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(couperAuMot(c.texte, c.limite), c.attendu) << c.texte.toStdString() << " / " << c.limite;
}

} // namespace
