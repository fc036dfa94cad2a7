// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Sheets/Export/TextesDEnvoi.h"

#include "Models/Formats/Formats.h"
#include "Models/Langues/LangueInterface.h"
#include "Sending/ElementDEnvoi.h"
#include "Views/Sheets/Export/LigneDElement.h"
#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

ChiffresDEnvoi fini(qint64 termines, qint64 echecs, qint64 annules)
{
    ChiffresDEnvoi c;
    c.termines = termines;
    c.echecs = echecs;
    c.annules = annules;
    c.elements = termines + echecs + annules;
    return c;
}

struct LigneAttendue {
    LangueInterface langue;
    ChiffresDEnvoi chiffres;
    QString attendue;
};

TEST(TheSendTexts, writeTheFinishedCountLineWithTheCountRuleAndTheListMarksOfEachLanguage)
{
    const QList<LigneAttendue> cas{
        {LangueInterface::francais, fini(3, 1, 2), u"3 photos envoyées, 1 en échec, 2 non envoyées."_s},
        {LangueInterface::francais, fini(0, 0, 0), u"0 photo envoyée."_s},
        {LangueInterface::francais, fini(1, 0, 1), u"1 photo envoyée, 1 non envoyée."_s},
        {LangueInterface::anglais, fini(0, 0, 0), u"0 photos sent."_s},
        {LangueInterface::anglais, fini(1, 2, 0), u"1 photo sent, 2 failed."_s},
        {LangueInterface::allemand, fini(0, 0, 0), u"0 Fotos gesendet."_s},
        {LangueInterface::espagnol, fini(0, 0, 0), u"0 fotos enviadas."_s},
        {LangueInterface::chinois, fini(3, 1, 2), u"已发送 3 张照片，1 个失败，2 张未发送。"_s},
    };
    for (const LigneAttendue& c : cas) {
        const SousLInterface langue(c.langue);
        EXPECT_EQ(TextesDEnvoi::ligneDesNombres(c.chiffres), c.attendue) << rawValue(c.langue).toStdString();
    }
}

TEST(TheSendTexts, groupTheDigitsOfTheRunningCountOnly)
{
    const SousLInterface langue(LangueInterface::anglais);
    ChiffresDEnvoi c = fini(1200, 34, 0);
    c.elements = 10000;
    c.enCours = true;
    EXPECT_EQ(TextesDEnvoi::ligneDesNombres(c), u"Sending 1,234 / 10,000"_s);
    EXPECT_EQ(TextesDEnvoi::ligneDeLaCapsule(c), u"Sending 1,234 / 10,000"_s);
    c.enCours = false;
    EXPECT_EQ(TextesDEnvoi::ligneDesNombres(c), u"1200 photos sent, 34 failed."_s);
    EXPECT_EQ(TextesDEnvoi::ligneDeLaCapsule(c), u"34 photos not sent"_s);
}

TEST(TheSendTexts, countTheStoppedPhotosAmongThoseNotSentInTheCapsule)
{
    const SousLInterface langue(LangueInterface::anglais);
    EXPECT_EQ(TextesDEnvoi::ligneDeLaCapsule(fini(9, 0, 1)), u"1 photo not sent"_s);
    EXPECT_EQ(TextesDEnvoi::ligneDeLaCapsule(fini(0, 2, 8)), u"10 photos not sent"_s);
}

TEST(TheSendTexts, showTheRateOnlyWhileRunningAboveOneBytePerSecond)
{
    const SousLInterface langue(LangueInterface::francais);
    const struct {
        bool enCours;
        double debit;
        bool avecDebit;
    } cas[]{{true, 2048, true}, {true, 1.5, true}, {true, 1.0, false}, {true, 0.5, false}, {false, 2048, false}};
    for (const auto& c : cas) {
        ChiffresDEnvoi chiffres;
        chiffres.enCours = c.enCours;
        chiffres.debit = c.debit;
        chiffres.octetsEnvoyes = 500;
        chiffres.octetsTotaux = 900;
        const QString ligne = TextesDEnvoi::ligneDesOctets(chiffres);
        EXPECT_TRUE(ligne.startsWith(u"500 octets sur 900 octets"_s)) << ligne.toStdString();
        EXPECT_EQ(ligne.contains(u" · "_s), c.avecDebit) << ligne.toStdString() << " at " << c.debit;
    }
    ChiffresDEnvoi vite;
    vite.enCours = true;
    vite.debit = 1.9; // cut to whole bytes
    EXPECT_TRUE(TextesDEnvoi::ligneDesOctets(vite).endsWith(u" · 1 octets par seconde"_s));
}

TEST(TheSendTexts, giveTheCapsulesSecondLineByTheFirstRuleThatApplies)
{
    const SousLInterface langue(LangueInterface::francais);
    EXPECT_EQ(TextesDEnvoi::secondeLigneDeLaCapsule(true, u"Refusé."_s, u"Studio"_s, u"environ 4 s restantes"_s),
        u"Refusé."_s);
    EXPECT_EQ(TextesDEnvoi::secondeLigneDeLaCapsule(false, std::nullopt, u"Studio"_s, std::nullopt),
        u"À relancer depuis la fenêtre d'export."_s);
    EXPECT_EQ(TextesDEnvoi::secondeLigneDeLaCapsule(true, std::nullopt, u"Studio"_s, u"environ 4 s restantes"_s),
        u"Studio · environ 4 s restantes"_s);
    EXPECT_EQ(TextesDEnvoi::secondeLigneDeLaCapsule(true, std::nullopt, u"Studio"_s, std::nullopt), u"Studio"_s);
    EXPECT_EQ(TextesDEnvoi::secondeLigneDeLaCapsule(true, std::nullopt, {}, std::nullopt), QString());
}

TEST(AnItemRow, guardsItsProgressAgainstAnItemOfNoSize)
{
    const struct {
        qint64 taille;
        qint64 envoyes;
        double fraction;
        QString pourcentage;
    } cas[]{{0, 0, 0.0, u"0 %"_s}, {0, 10, 0.0, u"0 %"_s}, {3, 2, 2.0 / 3, u"66 %"_s}, {100, 100, 1.0, u"100 %"_s}};
    for (const auto& c : cas) {
        ElementDEnvoi e;
        e.taille = c.taille;
        e.envoyes = c.envoyes;
        e.etat = ElementDEnvoi::Etat::enCours();
        EXPECT_DOUBLE_EQ(TextesDEnvoi::fraction(e), c.fraction);
        EXPECT_EQ(TextesDEnvoi::pourcentage(e), c.pourcentage);
        EXPECT_EQ(LigneDElement::texteDeDroite(e), c.pourcentage);
    }
}

TEST(AnItemRow, showsEachStatesSymbolAndRightPart)
{
    const SousLInterface langue(LangueInterface::francais);
    using Etat = ElementDEnvoi::Etat;
    const struct {
        Etat etat;
        QString symbole;
        QString droite;
    } cas[]{
        {Etat::enAttente(), u"circle.dashed"_s, {}},
        {Etat::preparation(), {}, u"préparation…"_s},
        {Etat::envoye(), u"checkmark.circle.fill"_s, tailleEnOctets(2500)},
        {Etat::annule(), u"minus.circle"_s, u"non envoyée"_s},
        {Etat::echec(u"Le serveur a refusé."_s), u"exclamationmark.triangle.fill"_s, u"Le serveur a refusé."_s},
    };
    for (const auto& c : cas) {
        ElementDEnvoi e;
        e.taille = 2500;
        e.etat = c.etat;
        EXPECT_EQ(LigneDElement::symbole(e), c.symbole);
        EXPECT_EQ(LigneDElement::texteDeDroite(e), c.droite);
    }
}

} // namespace
