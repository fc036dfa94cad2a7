// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ValeursCompactes.h"

#include "platform/Store/DonneesExternes.h"
#include "platform/Store/ValeursSQLite.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cstring>

namespace {

template <class T>
T charger(const std::byte* bloc, qint16 decalage)
{
    T valeur;
    std::memcpy(&valeur, bloc + decalage, sizeof(T));
    return valeur;
}

template <class T>
void poser(std::byte* bloc, qint16 decalage, const T& valeur)
{
    std::memcpy(bloc + decalage, &valeur, sizeof(T));
}

bool estVide(const QVariant& valeur)
{
    switch (valeur.metaType().id()) {
    case QMetaType::QString: return static_cast<const QString*>(valeur.constData())->isEmpty();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(valeur.constData())->isEmpty();
    case QMetaType::QStringList: return static_cast<const QStringList*>(valeur.constData())->isEmpty();
    default: return false;
    }
}

} // namespace

ValeursCompactes::ValeursCompactes(const DescriptionDeType& type)
{
    const int taille = type.disposition().tailleDesScalaires;
    if (taille > 0)
        scalaires = std::make_unique<std::byte[]>(size_t(taille)); // zeroed
}

ValeursCompactes::~ValeursCompactes() = default;

QVariant* ValeursCompactes::entree(int index)
{
    auto trouvee = std::lower_bound(tas.begin(), tas.end(), index, [](const Entree& e, int i) { return e.index < i; });
    return trouvee != tas.end() && trouvee->index == index ? &trouvee->valeur : nullptr;
}

const QVariant* ValeursCompactes::entree(int index) const
{
    return const_cast<ValeursCompactes*>(this)->entree(index);
}

QVariant ValeursCompactes::lire(const DescriptionDeType& type, int index) const
{
    if (nuls[size_t(index)])
        return {};
    const auto& propriete = type.proprietes[index];
    const qint16 decalage = type.disposition().decalages[size_t(index)];
    const std::byte* bloc = scalaires.get();
    switch (propriete.genre) {
    case GenreDePropriete::uuid: return charger<QUuid>(bloc, decalage);
    case GenreDePropriete::entier: return charger<qint64>(bloc, decalage);
    case GenreDePropriete::reel: return charger<double>(bloc, decalage);
    case GenreDePropriete::booleen: return charger<bool>(bloc, decalage);
    case GenreDePropriete::date: return QDateTime::fromMSecsSinceEpoch(charger<qint64>(bloc, decalage), Qt::UTC);
    case GenreDePropriete::texte:
        if (const QVariant* v = entree(index)) {
            if (v->metaType() == QMetaType::fromType<QByteArray>()) {
                const auto* utf8 = static_cast<const QByteArray*>(v->constData());
                *const_cast<QVariant*>(v) = QString::fromUtf8(*utf8);
            }
            return *v;
        }
        return QString();
    case GenreDePropriete::donnees:
        if (const QVariant* v = entree(index))
            return *v;
        return QByteArray();
    case GenreDePropriete::listeDeTextes:
        if (const QVariant* v = entree(index)) {
            if (v->metaType() == QMetaType::fromType<QByteArray>()) {
                const auto* json = static_cast<const QByteArray*>(v->constData());
                *const_cast<QVariant*>(v) = ValeursSQLite::decoderListe(*json);
            }
            return *v;
        }
        return QStringList();
    }
    return {};
}

QVariant ValeursCompactes::normaliser(const DescriptionDePropriete& propriete, const QVariant& valeur)
{
    const QMetaType genre = valeur.metaType();
    switch (propriete.genre) {
    case GenreDePropriete::texte: return genre == QMetaType::fromType<QString>() ? valeur : QVariant(valeur.toString());
    case GenreDePropriete::donnees:
        return genre == QMetaType::fromType<QByteArray>() || genre == QMetaType::fromType<DonneesExternes>()
            ? valeur
            : QVariant(valeur.toByteArray());
    case GenreDePropriete::listeDeTextes:
        return genre == QMetaType::fromType<QStringList>() ? valeur : QVariant(valeur.toStringList());
    default: return valeur;
    }
}

void ValeursCompactes::ecrireScalaire(const DescriptionDePropriete& propriete, qint16 decalage, const QVariant& valeur)
{
    std::byte* bloc = scalaires.get();
    switch (propriete.genre) {
    case GenreDePropriete::uuid: poser(bloc, decalage, valeur.toUuid()); break;
    case GenreDePropriete::entier: poser(bloc, decalage, qint64(valeur.toLongLong())); break;
    case GenreDePropriete::reel: poser(bloc, decalage, valeur.toDouble()); break;
    case GenreDePropriete::booleen: poser(bloc, decalage, valeur.toBool()); break;
    case GenreDePropriete::date: poser(bloc, decalage, qint64(valeur.toDateTime().toMSecsSinceEpoch())); break;
    default: break;
    }
}

void ValeursCompactes::ecrire(const DescriptionDeType& type, int index, const QVariant& valeur)
{
    const auto& propriete = type.proprietes[index];
    nuls[size_t(index)] = !valeur.isValid();
    const qint16 decalage = type.disposition().decalages[size_t(index)];
    if (decalage >= 0) {
        if (valeur.isValid())
            ecrireScalaire(propriete, decalage, valeur);
        return;
    }
    auto place = std::lower_bound(tas.begin(), tas.end(), index, [](const Entree& e, int i) { return e.index < i; });
    const bool presente = place != tas.end() && place->index == index;
    QVariant normale = valeur.isValid() ? normaliser(propriete, valeur) : QVariant();
    if (!normale.isValid() || estVide(normale)) {
        if (presente)
            tas.erase(place);
        return;
    }
    if (presente)
        place->valeur = std::move(normale);
    else
        tas.insert(place, Entree{index, std::move(normale)});
}

void ValeursCompactes::reserver(size_t nombreDeValeursVariables)
{
    tas.reserve(nombreDeValeursVariables);
}

void ValeursCompactes::preparer(const DescriptionDeType& type, int index, QVariant&& valeur)
{
    const qint16 decalage = type.disposition().decalages[size_t(index)];
    nuls[size_t(index)] = !valeur.isValid();
    if (!valeur.isValid())
        return;
    if (decalage >= 0)
        ecrireScalaire(type.proprietes[index], decalage, valeur);
    else if (!estVide(valeur)) {
        Q_ASSERT(tas.empty() || tas.back().index < index);
        tas.push_back(Entree{index, std::move(valeur)});
    }
}
