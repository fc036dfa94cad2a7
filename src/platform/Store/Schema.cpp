// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/Schema.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace {

int tailleFixe(GenreDePropriete genre)
{
    switch (genre) {
    case GenreDePropriete::uuid: return 16;
    case GenreDePropriete::entier:
    case GenreDePropriete::reel:
    case GenreDePropriete::date: return 8;
    case GenreDePropriete::booleen: return 1;
    default: return 0;
    }
}

} // namespace

DispositionDesValeurs::DispositionDesValeurs(const DescriptionDeType& type)
{
    Q_ASSERT(type.proprietes.size() <= 128);
    decalages.assign(size_t(type.proprietes.size()), -1);
    // Widest first, so that every value sits at an offset of its own alignment.
    for (int taille : {16, 8, 1})
        for (int i = 0; i < type.proprietes.size(); ++i)
            if (tailleFixe(type.proprietes[i].genre) == taille) {
                decalages[size_t(i)] = qint16(tailleDesScalaires);
                tailleDesScalaires += taille;
            }
    QStringList chargeesSql;
    QStringList differeesSql;
    for (int i = 0; i < type.proprietes.size(); ++i) {
        const auto& propriete = type.proprietes[i];
        if (propriete.differe) {
            differees.push_back(i);
            masqueDesDifferees[size_t(i)] = true;
            differeesSql.push_back(propriete.colonne());
        } else {
            chargees.push_back(i);
            chargeesSql.push_back(propriete.colonne());
        }
    }
    colonnesChargees = chargeesSql.join(QStringLiteral(", "));
    colonnesDifferees = differeesSql.join(QStringLiteral(", "));
}

const DispositionDesValeurs& DescriptionDeType::disposition() const
{
    if (const auto* publiee = std::atomic_ref(dispositionPubliee).load(std::memory_order_acquire))
        return *publiee;
    static std::mutex verrou;
    std::lock_guard garde(verrou);
    if (!dispositionPossedee) {
        dispositionPossedee = std::make_shared<const DispositionDesValeurs>(*this);
        std::atomic_ref(dispositionPubliee).store(dispositionPossedee.get(), std::memory_order_release);
    }
    return *dispositionPossedee;
}

QList<DescriptionDePropriete> avecDrapeau(QList<DescriptionDePropriete> proprietes,
    bool DescriptionDePropriete::*drapeau, std::initializer_list<const char*> noms)
{
    for (const char* nom : noms) {
        auto trouvee = std::find_if(proprietes.begin(), proprietes.end(),
            [&](const DescriptionDePropriete& p) { return p.nom == QLatin1String(nom); });
        Q_ASSERT_X(trouvee != proprietes.end(), "avecDrapeau", nom);
        if (trouvee != proprietes.end())
            (*trouvee).*drapeau = true;
    }
    return proprietes;
}
