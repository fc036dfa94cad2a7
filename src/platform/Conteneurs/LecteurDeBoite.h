// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Conteneurs/Octets.h"
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include <algorithm>

namespace PaquetXMP {

// The first box of the given type in the list, or none.
inline const Boite* premiere(const QList<Boite>& liste, QLatin1String type)
{
    const auto trouvee = std::find_if(liste.begin(), liste.end(), [&](const Boite& b) { return b.type == type; });
    return trouvee == liste.end() ? nullptr : &*trouvee;
}

// Reads big-endian fields one after the other inside one box; the first field that runs past
// the box's end leaves the reader failed.
class LecteurDeBoite {
public:
    LecteurDeBoite(const QByteArray& fichier, qint64 position, qint64 fin)
        : fichier_(fichier), position_(position), fin_(fin)
    {
    }

    [[nodiscard]] std::optional<qint64> lire(int largeur)
    {
        if (!ok_ || position_ + largeur > fin_) {
            ok_ = false;
            return std::nullopt;
        }
        const auto valeur = Octets::positionGrandBoutiste(fichier_, position_, largeur);
        ok_ = valeur.has_value();
        position_ += largeur;
        return valeur;
    }
    // Like lire(), and keeps where the field lies.
    std::optional<qint64> lireChamp(int largeur, qint64& champ)
    {
        champ = position_;
        return lire(largeur);
    }
    qint64 position() const { return position_; }

private:
    const QByteArray& fichier_;
    qint64 position_;
    qint64 fin_;
    bool ok_ = true;
};

} // namespace PaquetXMP
