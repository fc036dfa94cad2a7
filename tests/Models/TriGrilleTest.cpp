// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/TriGrille.h"

#include "Models/Langues/LangueInterface.h"
#include "Models/Records/Photo.h"

#include <QTimeZone>

#include "support/SousLInterface.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
using Photos = QList<std::shared_ptr<Photo>>;

// Checks how the photo grid is sorted and how a drag and drop changes a manual order. The small
// builders make photos that differ in the one property a test sorts by, and the sorted lists are
// reduced to file names for comparison. In the sorting calls, true asks for ascending order and
// false for descending. The drop tests work on bare identifiers and expect no value when the order
// would not change.
std::shared_ptr<Photo> photo(const QString& nom)
{
    return std::make_shared<Photo>(nom, u"/p/"_s + nom, nom.section(u'.', -1).toLower());
}

std::shared_ptr<Photo> photoDatee(const QString& nom, std::optional<QDateTime> date)
{
    auto p = photo(nom);
    p->setDateTaken(date);
    return p;
}

// Takes the raw text rather than a case of the enumeration, so a test can also store a status such
// as "analyse" that is not among the known forms.
std::shared_ptr<Photo> photoAuStatut(const QString& nom, const QString& statut)
{
    auto p = photo(nom);
    p->setStatusRaw(statut);
    return p;
}

QStringList noms(const Photos& photos)
{
    QStringList resultat;
    for (const auto& p : photos)
        resultat.append(p->fileName());
    return resultat;
}

// Fixed to UTC, so the order does not depend on the time zone of the machine.
QDateTime le(int jour, int heure = 12)
{
    return QDateTime(QDate(2024, 5, jour), QTime(heure, 0), QTimeZone::utc());
}

// The library list itself is the descending order, so ascending is a plain reversal and no field
// of the photo is compared.
TEST(TriGrille, byImportKeepsOrReversesTheLibraryList)
{
    const Photos bibliotheque{photo(u"recente.jpg"_s), photo(u"milieu.jpg"_s), photo(u"ancienne.jpg"_s)};
    EXPECT_EQ(noms(trier(bibliotheque, false, TriGrille::importe)), noms(bibliotheque));
    EXPECT_EQ(noms(trier(bibliotheque, true, TriGrille::importe)),
        (QStringList{u"ancienne.jpg"_s, u"milieu.jpg"_s, u"recente.jpg"_s}));
}

// Reversing one sorted list would not be enough: it would bring the undated photos to the front
// and swap the two that share a date. "A-meme.jpg" stays before "b-meme.jpg" both ways, although
// it comes after it in the input.
TEST(TriGrille, byDateTakenPutsPhotosWithoutADateLastInBothDirections)
{
    const Photos photos{photoDatee(u"sans.jpg"_s, std::nullopt), photoDatee(u"vieille.jpg"_s, le(1)),
        photoDatee(u"sans2.jpg"_s, std::nullopt), photoDatee(u"neuve.jpg"_s, le(9)), photoDatee(u"b-meme.jpg"_s, le(5)),
        photoDatee(u"A-meme.jpg"_s, le(5))};
    EXPECT_EQ(noms(trier(photos, false, TriGrille::prise)),
        (QStringList{
            u"neuve.jpg"_s, u"A-meme.jpg"_s, u"b-meme.jpg"_s, u"vieille.jpg"_s, u"sans.jpg"_s, u"sans2.jpg"_s}));
    EXPECT_EQ(noms(trier(photos, true, TriGrille::prise)),
        (QStringList{
            u"vieille.jpg"_s, u"A-meme.jpg"_s, u"b-meme.jpg"_s, u"neuve.jpg"_s, u"sans.jpg"_s, u"sans2.jpg"_s}));
}

// Compared as plain text, "IMG_10" would come before "IMG_2"; by value the order is 2, 9, 10. The
// lower case "img_9" takes its place between the other two.
TEST(TriGrille, byNameComparesNumbersByValueAndIgnoresCase)
{
    const Photos photos{
        photo(u"IMG_10.jpg"_s), photo(u"img_9.JPG"_s), photo(u"IMG_2.jpg"_s), photo(u"b.jpg"_s), photo(u"A.jpg"_s)};
    EXPECT_EQ(noms(trier(photos, true, TriGrille::nom)),
        (QStringList{u"A.jpg"_s, u"b.jpg"_s, u"IMG_2.jpg"_s, u"img_9.JPG"_s, u"IMG_10.jpg"_s}));
    EXPECT_EQ(noms(trier(photos, false, TriGrille::nom)),
        (QStringList{u"IMG_10.jpg"_s, u"img_9.JPG"_s, u"IMG_2.jpg"_s, u"b.jpg"_s, u"A.jpg"_s}));
}

// The unknown status "analyse" ranks with "aTraiter". The two photos tie, so "ancien.jpg" comes
// before "t.jpg" in both directions while the other states are reversed.
TEST(TriGrille, byProgressSortsTheStatesAndBreaksTiesByName)
{
    const Photos photos{photoAuStatut(u"e.jpg"_s, u"erreur"_s), photoAuStatut(u"x.jpg"_s, u"exporte"_s),
        photoAuStatut(u"p.jpg"_s, u"pret"_s), photoAuStatut(u"ancien.jpg"_s, u"analyse"_s),
        photoAuStatut(u"t.jpg"_s, u"aTraiter"_s), photoAuStatut(u"part.jpg"_s, u"exportPartiel"_s),
        photoAuStatut(u"en.jpg"_s, u"enAnalyse"_s)};
    EXPECT_EQ(noms(trier(photos, true, TriGrille::etat)),
        (QStringList{u"ancien.jpg"_s, u"t.jpg"_s, u"en.jpg"_s, u"p.jpg"_s, u"part.jpg"_s, u"x.jpg"_s, u"e.jpg"_s}));
    EXPECT_EQ(noms(trier(photos, false, TriGrille::etat)),
        (QStringList{u"e.jpg"_s, u"x.jpg"_s, u"part.jpg"_s, u"p.jpg"_s, u"en.jpg"_s, u"ancien.jpg"_s, u"t.jpg"_s}));
}

TEST(TriGrille, byFormatComparesTheLabelsThenTheNames)
{
    auto raw = photo(u"b.cr3"_s);
    // The builder does not mark a photo as raw from its extension, so the flag is set by hand.
    raw->setIsRaw(true);
    auto paire = photo(u"c.nef"_s);
    paire->setIsRaw(true);
    // The companion gives this raw photo a label of its own. With equal labels, "b.cr3" would come
    // before "c.nef" in the descending list too, since ties stay in name order.
    paire->setCompanionPath(u"/p/c.jpg"_s);
    const Photos photos{paire, raw, photo(u"z.jpg"_s), photo(u"a.jpg"_s)};
    EXPECT_EQ(
        noms(trier(photos, true, TriGrille::format)), (QStringList{u"a.jpg"_s, u"z.jpg"_s, u"b.cr3"_s, u"c.nef"_s}));
    EXPECT_EQ(
        noms(trier(photos, false, TriGrille::format)), (QStringList{u"c.nef"_s, u"b.cr3"_s, u"a.jpg"_s, u"z.jpg"_s}));
}

// The dragged photos are taken out, put in their current order and inserted before the target, or
// after it when the last argument is true. Dragging {d, b} before a leaves a, c, e and gives b, d,
// a, c, e.
TEST(TriGrille, movesTheDraggedPhotosAsOneBlockOnADrop)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid(),
                e = QUuid::createUuid(), inconnu = QUuid::createUuid();
    const QList<QUuid> ordre{a, b, c, d, e};
    EXPECT_EQ(ordreApresDeplacement(ordre, {d, b}, a, false), (QList<QUuid>{b, d, a, c, e}));
    EXPECT_EQ(ordreApresDeplacement(ordre, {d, b}, a, true), (QList<QUuid>{a, b, d, c, e}));
    EXPECT_EQ(ordreApresDeplacement(ordre, {a}, e, true), (QList<QUuid>{b, c, d, e, a}));
    // An identifier missing from the order is dropped from the block, and the others still move.
    EXPECT_EQ(ordreApresDeplacement(ordre, {d, b, inconnu}, e, false), (QList<QUuid>{a, c, b, d, e}));
    EXPECT_EQ(ordreApresDeplacement(ordre, {d, b}, b, false), std::nullopt);    // déposées sur elles-mêmes
    EXPECT_EQ(ordreApresDeplacement(ordre, {inconnu}, a, false), std::nullopt); // rien à déplacer
    EXPECT_EQ(ordreApresDeplacement(ordre, {b}, inconnu, false), std::nullopt); // cible hors de l'ordre
    EXPECT_EQ(ordreApresDeplacement({a, b, c}, {b}, a, true), std::nullopt);    // même ordre
}

TEST(TriGrille, keepsADroppedOrderWhenDroppedAgainAtTheSamePlace)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid(), d = QUuid::createUuid();
    // The block follows the current order, not the order of the drag: b and d remain, then a and c
    // go after d.
    const auto premier = ordreApresDeplacement({a, b, c, d}, {c, a}, d, true);
    // Stops the test if there is no value, because the lines below dereference the result.
    ASSERT_EQ(premier, (QList<QUuid>{b, d, a, c}));
    EXPECT_EQ(ordreApresDeplacement(*premier, {a, c}, d, true), std::nullopt);
    // Here the current order is b, d, a, c. Taking out a and c leaves b, d, and inserting them
    // after b gives b, a, c, d.
    EXPECT_EQ(ordreApresDeplacement(*premier, {c, a}, b, true), (QList<QUuid>{b, a, c, d}));
}

TEST(TriGrille, hasTheRawValuesAndLabelsOfItsTable)
{
    QStringList bruts;
    for (const TriGrille tri : tousLesCas<TriGrille>())
        bruts.append(rawValue(tri));
    EXPECT_EQ(bruts, (QStringList{u"importe"_s, u"prise"_s, u"nom"_s, u"etat"_s, u"format"_s}));
    EXPECT_EQ(depuisRawValue<TriGrille>(u"Nom"), std::nullopt);
    EXPECT_EQ(libelle(TriGrille::etat), u"Avancement"_s);
    // These French texts rely on French being the current language until the object below is
    // created.
    EXPECT_EQ(libelleDOrdre(TriGrille::prise, false), u"Les plus récentes d'abord"_s);
    EXPECT_EQ(libelleDOrdre(TriGrille::etat, true), u"À traiter d'abord"_s);
    EXPECT_EQ(libelleDOrdre(TriGrille::format, false), u"De Z à A"_s);
    // Given a name, the object lives to the end of the test; an unnamed one would be destroyed
    // before the next line reads the label.
    const SousLInterface sousLInterface(LangueInterface::anglais);
    EXPECT_NE(libelleDOrdre(TriGrille::nom, true), u"De A à Z"_s);
}
} // namespace
