// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/EtatDeSynchronisation.h"

#include "platform/Defaults/UserDefaults.h"

#include <QTimeZone>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Saves and restores the synchronisation state under two preference entries. Stamps are stored as
// seconds and held in memory as UTC dates; pending keys are stored as a sorted list and held as a
// set. The two entries are read independently, so unusable stamps leave the pending keys intact.
const QString cleModifieLe = u"synchro.modifieLe"_s;
const QString cleAPousser = u"synchro.aPousser"_s;

// A stamp read back: the number must be finite and within the dates Qt can hold.
std::optional<QDateTime> dateDepuisSecondes(const QVariant& valeur)
{
    const auto type = valeur.typeId();
    if (type != QMetaType::Double && type != QMetaType::LongLong)
        return std::nullopt;
    const double secondes = valeur.toDouble();
    constexpr double limite = 1e14; // about three million years either way
    // The bound keeps the multiplication below within qint64: 1e14 seconds is 1e17 milliseconds.
    if (!std::isfinite(secondes) || std::abs(secondes) > limite)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(secondes * 1000.0)), QTimeZone::utc());
}

} // namespace

EtatDeSynchronisation EtatDeSynchronisation::lire(const UserDefaults& defaults)
{
    EtatDeSynchronisation etat;
    if (const auto stockes = defaults.dictionary(cleModifieLe)) {
        for (auto it = stockes->cbegin(); it != stockes->cend(); ++it) {
            const auto date = dateDepuisSecondes(it.value());
            if (!date) {
                // Stamps already read are dropped too, so the map is never partly filled.
                etat.modifieLe.clear();
                break;
            }
            etat.modifieLe.insert(it.key(), *date);
        }
    }
    const QStringList enAttente = defaults.stringList(cleAPousser).value_or(QStringList());
    etat.aPousser = QSet<QString>(enAttente.cbegin(), enAttente.cend());
    return etat;
}

void EtatDeSynchronisation::enregistrer(UserDefaults& defaults) const
{
    QVariantMap stockes;
    // Milliseconds survive as the fraction: 1500 ms is stored as 1.5, and rounding on reading
    // restores 1500.
    for (auto it = modifieLe.cbegin(); it != modifieLe.cend(); ++it)
        stockes.insert(it.key(), double(it.value().toMSecsSinceEpoch()) / 1000.0);
    defaults.set(cleModifieLe, stockes);
    defaults.set(cleAPousser, clesAPousser());
}

QStringList EtatDeSynchronisation::clesAPousser() const
{
    QStringList cles(aPousser.cbegin(), aPousser.cend());
    // A set has no defined order; sorting makes equal sets give equal lists.
    std::sort(cles.begin(), cles.end());
    return cles;
}
