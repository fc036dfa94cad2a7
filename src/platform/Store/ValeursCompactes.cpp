// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Store/ValeursCompactes.h"

#include "platform/Store/DonneesExternes.h"
#include "platform/Store/ValeursSQLite.h"

#include <QDateTime>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

template <class T>
T chargerScalaire(const std::byte* bloc, qint16 decalage)
{
    T valeur;
    std::memcpy(&valeur, bloc + decalage, sizeof(T));
    return valeur;
}

template <class T>
void poserScalaire(std::byte* bloc, qint16 decalage, const T& valeur)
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

QVariant videDuGenre(GenreDePropriete genre)
{
    switch (genre) {
    case GenreDePropriete::texte: return QString();
    case GenreDePropriete::donnees: return QByteArray();
    case GenreDePropriete::listeDeTextes: return QStringList();
    default: return {};
    }
}

} // namespace

ValeursCompactes::ValeursCompactes(const DescriptionDeType& type)
{
    const int taille = type.disposition().tailleDesScalaires;
    if (taille > 0)
        scalaires = new std::byte[size_t(taille)](); // zeroed
}

ValeursCompactes::ValeursCompactes(const DescriptionDeType& type, const RetenueDArene& arene)
    : retenue(arene.partager())
{
    const int taille = type.disposition().tailleDesScalaires;
    if (taille > 0)
        scalaires = retenue.get()->allouer(size_t(taille), 8); // zeroed
}

ValeursCompactes::ValeursCompactes(ValeursCompactes&& autre) noexcept
    : retenue(std::move(autre.retenue)),
      scalaires(std::exchange(autre.scalaires, nullptr)),
      stockees(std::exchange(autre.stockees, nullptr)),
      nombreDeStockees(std::exchange(autre.nombreDeStockees, 0)),
      tas(std::move(autre.tas)),
      nuls(autre.nuls)
{
}

ValeursCompactes& ValeursCompactes::operator=(ValeursCompactes&& autre) noexcept
{
    if (this != &autre) {
        liberer();
        retenue = std::move(autre.retenue);
        scalaires = std::exchange(autre.scalaires, nullptr);
        stockees = std::exchange(autre.stockees, nullptr);
        nombreDeStockees = std::exchange(autre.nombreDeStockees, 0);
        tas = std::move(autre.tas);
        nuls = autre.nuls;
    }
    return *this;
}

ValeursCompactes::~ValeursCompactes()
{
    liberer();
}

void ValeursCompactes::liberer() noexcept
{
    // A block of the arena goes with the arena.
    if (!retenue.get())
        delete[] scalaires;
    scalaires = nullptr;
    stockees = nullptr;
    nombreDeStockees = 0;
}

ValeursCompactes::Entree* ValeursCompactes::entree(int index) const
{
    auto trouvee = std::lower_bound(tas.begin(), tas.end(), index, [](const Entree& e, int i) { return e.index < i; });
    return trouvee != tas.end() && trouvee->index == index ? &*trouvee : nullptr;
}

const ValeursCompactes::Stockee* ValeursCompactes::stockee(int index) const
{
    const Stockee* debut = stockees;
    const Stockee* fin = debut + nombreDeStockees;
    const Stockee* trouvee
        = std::lower_bound(debut, fin, index, [](const Stockee& s, int i) { return s.index < i; });
    return trouvee != fin && trouvee->index == index ? trouvee : nullptr;
}

QVariant ValeursCompactes::lire(const DescriptionDeType& type, int index) const
{
    if (nuls[size_t(index)])
        return {};
    const auto& propriete = type.proprietes[index];
    const qint16 decalage = type.disposition().decalages[size_t(index)];
    const std::byte* bloc = scalaires;
    switch (propriete.genre) {
    case GenreDePropriete::uuid: return chargerScalaire<QUuid>(bloc, decalage);
    case GenreDePropriete::entier: return chargerScalaire<qint64>(bloc, decalage);
    case GenreDePropriete::reel: return chargerScalaire<double>(bloc, decalage);
    case GenreDePropriete::booleen: return chargerScalaire<bool>(bloc, decalage);
    case GenreDePropriete::date:
        return QDateTime::fromMSecsSinceEpoch(chargerScalaire<qint64>(bloc, decalage), Qt::UTC);
    case GenreDePropriete::texte:
    case GenreDePropriete::donnees:
    case GenreDePropriete::listeDeTextes: break;
    }
    if (Entree* e = entree(index))
        return e->valeur.isValid() ? e->valeur : videDuGenre(propriete.genre);
    const Stockee* s = stockee(index);
    if (!s)
        return videDuGenre(propriete.genre);
    switch (propriete.genre) {
    case GenreDePropriete::texte: return QString::fromUtf8(s->octets, qsizetype(s->taille));
    case GenreDePropriete::donnees: return QByteArray(s->octets, qsizetype(s->taille));
    case GenreDePropriete::listeDeTextes: {
        // Decoded once, then kept.
        QVariant liste = ValeursSQLite::decoderListe(QByteArray::fromRawData(s->octets, qsizetype(s->taille)));
        auto place
            = std::lower_bound(tas.begin(), tas.end(), index, [](const Entree& e, int i) { return e.index < i; });
        tas.insert(place, Entree{index, liste});
        return liste;
    }
    default: return {};
    }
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
    std::byte* bloc = scalaires;
    switch (propriete.genre) {
    case GenreDePropriete::uuid: poserScalaire(bloc, decalage, valeur.toUuid()); break;
    case GenreDePropriete::entier: poserScalaire(bloc, decalage, qint64(valeur.toLongLong())); break;
    case GenreDePropriete::reel: poserScalaire(bloc, decalage, valeur.toDouble()); break;
    case GenreDePropriete::booleen: poserScalaire(bloc, decalage, valeur.toBool()); break;
    case GenreDePropriete::date:
        poserScalaire(bloc, decalage, qint64(valeur.toDateTime().toMSecsSinceEpoch()));
        break;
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
        // An empty value is kept only to hide a stored one.
        if (stockee(index)) {
            if (presente)
                place->valeur = QVariant();
            else
                tas.insert(place, Entree{index, QVariant()});
        } else if (presente) {
            tas.erase(place);
        }
        return;
    }
    if (presente)
        place->valeur = std::move(normale);
    else
        tas.insert(place, Entree{index, std::move(normale)});
}

ValeursCompactes ValeursCompactes::copier(const DescriptionDeType& type, const RetenueDArene& arene) const
{
    ValeursCompactes copie(type, arene);
    const int taille = type.disposition().tailleDesScalaires;
    if (taille > 0 && scalaires)
        std::memcpy(copie.scalaires, scalaires, size_t(taille));
    if (nombreDeStockees > 0) {
        copie.reserver(nombreDeStockees);
        AreneDeValeurs& memoire = *copie.retenue.get();
        for (quint32 i = 0; i < nombreDeStockees; ++i)
            copie.stockees[i]
                = Stockee{memoire.copier(stockees[i].octets, stockees[i].taille), stockees[i].taille, stockees[i].index};
        copie.nombreDeStockees = nombreDeStockees;
    }
    copie.tas = tas;
    copie.nuls = nuls;
    return copie;
}

std::optional<QByteArrayView> ValeursCompactes::octetsStockes(int index) const
{
    if (nuls[size_t(index)] || entree(index))
        return std::nullopt;
    const Stockee* s = stockee(index);
    if (!s)
        return std::nullopt;
    return QByteArrayView(s->octets, qsizetype(s->taille));
}

void ValeursCompactes::reserver(size_t nombreDeValeursStockees)
{
    Q_ASSERT(retenue.get() && !stockees);
    if (nombreDeValeursStockees > 0)
        stockees = reinterpret_cast<Stockee*>(
            retenue.get()->allouer(sizeof(Stockee) * nombreDeValeursStockees, alignof(Stockee)));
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

void ValeursCompactes::preparerScalaire(const DescriptionDeType& type, int index, const void* valeur)
{
    const qint16 decalage = type.disposition().decalages[size_t(index)];
    Q_ASSERT(decalage >= 0);
    size_t taille = 0;
    switch (type.proprietes[index].genre) {
    case GenreDePropriete::uuid: taille = sizeof(QUuid); break;
    case GenreDePropriete::booleen: taille = sizeof(bool); break;
    case GenreDePropriete::entier:
    case GenreDePropriete::date: taille = sizeof(qint64); break;
    case GenreDePropriete::reel: taille = sizeof(double); break;
    default: return;
    }
    nuls[size_t(index)] = false;
    std::memcpy(scalaires + decalage, valeur, taille);
}

void ValeursCompactes::preparerStockee(int index, const char* octets, quint32 taille)
{
    Q_ASSERT(nombreDeStockees == 0 || stockees[nombreDeStockees - 1].index < index);
    nuls[size_t(index)] = false;
    stockees[nombreDeStockees++] = Stockee{octets, taille, index};
}
