// SPDX-License-Identifier: GPL-3.0-or-later
#include "Models/Vocabulaires/DeplacementDeLignes.h"

#include <QSet>

#include <gtest/gtest.h>

#include <random>

namespace {

// The order after the drop as the user sees it: the dragged photos, in their order, taken out and
// put back together before (or after) the target.
std::optional<QList<QUuid>> ordreAttendu(
    const QList<QUuid>& ordre, const QList<QUuid>& deplaces, const QUuid& cible, bool apres)
{
    const QSet<QUuid> ensemble(deplaces.cbegin(), deplaces.cend());
    QList<QUuid> bouges, reste;
    for (const QUuid& id : ordre)
        (ensemble.contains(id) ? bouges : reste).append(id);
    qsizetype place = reste.indexOf(cible);
    if (bouges.isEmpty() || ensemble.contains(cible) || place < 0)
        return std::nullopt;
    if (apres)
        ++place;
    QList<QUuid> resultat = reste.mid(0, place);
    resultat.append(bouges);
    resultat.append(reste.mid(place));
    if (resultat == ordre)
        return std::nullopt;
    return resultat;
}

} // namespace

// Random drops over short lists (a fixed seed), so that every arrangement of moved rows on both
// sides of the target, touching it or not, at the ends or not, is met.
TEST(ADeplacement, givesTheOrderOfTheDropAndNothingWhenTheRowsAreAlreadyInPlace)
{
    std::mt19937 hasard(88);
    int sansEffet = 0;
    for (int essai = 0; essai < 4000; ++essai) {
        const int taille = 1 + int(hasard() % 9);
        QList<QUuid> ordre;
        for (int i = 0; i < taille; ++i)
            ordre.append(QUuid::createUuid());
        QList<QUuid> deplaces;
        for (const QUuid& id : ordre)
            if (hasard() % 3 == 0)
                deplaces.append(id);
        std::shuffle(deplaces.begin(), deplaces.end(), hasard);
        const QUuid cible = hasard() % 10 == 0 ? QUuid::createUuid() : ordre[hasard() % taille];
        const bool apres = hasard() % 2;

        const auto attendu = ordreAttendu(ordre, deplaces, cible, apres);
        const auto deplacement = DeplacementDeLignes::de(ordre, deplaces, cible, apres);
        ASSERT_EQ(attendu.has_value(), deplacement.has_value()) << "essai " << essai;
        if (!deplacement) {
            ++sansEffet;
            continue;
        }
        EXPECT_EQ(deplacement->appliquer(ordre), *attendu) << "essai " << essai;
        // The same move made in place, on a list of its own and on a shared one (left as it was).
        QList<QUuid> surPlace = ordre;
        surPlace.detach();
        deplacement->appliquerSurPlace(surPlace);
        EXPECT_EQ(surPlace, *attendu) << "essai " << essai;
        const QList<QUuid> partagee = ordre;
        QList<QUuid> copie = partagee;
        deplacement->appliquerSurPlace(copie);
        EXPECT_EQ(copie, *attendu) << "essai " << essai;
        EXPECT_EQ(partagee, ordre) << "essai " << essai;
        // Outside its span, no row changes.
        const auto apresLeDeplacement = deplacement->appliquer(ordre);
        for (qsizetype i = 0; i < ordre.size(); ++i) {
            if (i < deplacement->premiere() || i > deplacement->derniere()) {
                EXPECT_EQ(apresLeDeplacement[i], ordre[i]) << "essai " << essai << ", row " << i;
            }
        }
    }
    EXPECT_GT(sansEffet, 100);
}
