// SPDX-License-Identifier: GPL-3.0-or-later
#include "Views/Inspector/EtatAvantLot.h"

#include "Library/Photos/Enregistrement.h"
#include "Library/Photos/PhotosAvecIdentifiants.h"
#include "Models/Records/Photo.h"

#include <QByteArrayView>
#include <QDateTime>

#include <array>
#include <cstring>
#include <optional>

const QList<EtatAvantLot::ProprieteTexte>& EtatAvantLot::clesTextes()
{
    static const QList<ProprieteTexte> cles{
        {&Photo::titre, &Photo::setTitre},
        {&Photo::titreFR, &Photo::setTitreFR},
        {&Photo::captionEN, &Photo::setCaptionEN},
        {&Photo::captionFR, &Photo::setCaptionFR},
        {&Photo::contextNote, &Photo::setContextNote},
        {&Photo::primaryCategory, &Photo::setPrimaryCategory},
        {&Photo::secondaryCategory, &Photo::setSecondaryCategory},
        {&Photo::genre, &Photo::setGenre},
        {&Photo::sourceNumerique, &Photo::setSourceNumerique},
        {&Photo::lieuPrecis, &Photo::setLieuPrecis},
        {&Photo::city, &Photo::setCity},
        {&Photo::region, &Photo::setRegion},
        {&Photo::country, &Photo::setCountry},
        {&Photo::codePays, &Photo::setCodePays},
        {&Photo::restrictions, &Photo::setRestrictions},
        {&Photo::pseudonym, &Photo::setPseudonym},
        {&Photo::credit, &Photo::setCredit},
        {&Photo::source, &Photo::setSource},
        {&Photo::copyright, &Photo::setCopyright},
    };
    return cles;
}

const QList<EtatAvantLot::ProprieteBooleenne>& EtatAvantLot::clesBooleens()
{
    static const QList<ProprieteBooleenne> cles{
        {&Photo::modelRelease, &Photo::setModelRelease},
        {&Photo::propertyRelease, &Photo::setPropertyRelease},
        {&Photo::editorialOnly, &Photo::setEditorialOnly},
        {&Photo::dateIsUncertain, &Photo::setDateIsUncertain},
    };
    return cles;
}

const QList<EtatAvantLot::ProprieteListe>& EtatAvantLot::clesListes()
{
    static const QList<ProprieteListe> cles{
        {&Photo::tagsEN, &Photo::setTagsEN},
        {&Photo::tagsFR, &Photo::setTagsFR},
        {&Photo::manualTags, &Photo::setManualTags},
    };
    return cles;
}

namespace {

constexpr int nombreDeChamps = 28;
constexpr qsizetype tailleDeLaTable = nombreDeChamps * qsizetype(sizeof(quint32));

bool tenu(quint32 champs, int bit)
{
    return (champs & (quint32(1) << bit)) != 0;
}

// The size of each value once packed.
qsizetype taille(const QString& texte)
{
    return texte.size() * qsizetype(sizeof(char16_t));
}
qsizetype taille(bool)
{
    return 1;
}
qsizetype taille(const QStringList& liste)
{
    qsizetype octets = qsizetype(sizeof(quint32));
    for (const QString& texte : liste)
        octets += qsizetype(sizeof(quint32)) + taille(texte);
    return octets;
}
qsizetype taille(const std::optional<QDateTime>& date)
{
    return !date ? 0 : date->isValid() ? qsizetype(sizeof(qint64)) : 1;
}
qsizetype taille(const QByteArray& octets)
{
    return octets.size();
}

// Writes a value at `ou` and moves `ou` past it.
void ecrireBrut(char*& ou, const void* octets, qsizetype nombre)
{
    if (nombre > 0)
        std::memcpy(ou, octets, size_t(nombre));
    ou += nombre;
}
void ecrireCompte(char*& ou, qsizetype nombre)
{
    const auto compte = quint32(nombre);
    ecrireBrut(ou, &compte, sizeof(compte));
}
void ecrire(char*& ou, const QString& texte)
{
    ecrireBrut(ou, texte.constData(), taille(texte));
}
void ecrire(char*& ou, bool drapeau)
{
    *ou++ = drapeau ? 1 : 0;
}
void ecrire(char*& ou, const QStringList& liste)
{
    ecrireCompte(ou, liste.size());
    for (const QString& texte : liste) {
        ecrireCompte(ou, texte.size());
        ecrire(ou, texte);
    }
}
void ecrire(char*& ou, const std::optional<QDateTime>& date)
{
    if (date && date->isValid()) {
        const qint64 millisecondes = date->toMSecsSinceEpoch();
        ecrireBrut(ou, &millisecondes, sizeof(millisecondes));
    } else if (date) {
        *ou++ = 0;
    }
}
void ecrire(char*& ou, const QByteArray& octets)
{
    ecrireBrut(ou, octets.constData(), octets.size());
}

// Reads the packed bytes of one value back, each count checked against what is left.
class Lecture {
public:
    explicit Lecture(QByteArrayView octets) : reste(octets) {}

    bool lire(QString& texte)
    {
        if (reste.size() % qsizetype(sizeof(char16_t)) != 0)
            return false;
        texte = unTexte(reste.size() / qsizetype(sizeof(char16_t)));
        return true;
    }
    bool lire(bool& drapeau)
    {
        if (reste.size() != 1)
            return false;
        drapeau = reste.front() != 0;
        return true;
    }
    bool lire(QStringList& liste)
    {
        quint32 nombre = 0;
        if (!compte(nombre) || nombre > quint32(reste.size()) / sizeof(quint32))
            return false;
        liste.clear();
        liste.reserve(qsizetype(nombre));
        for (quint32 i = 0; i < nombre; ++i) {
            quint32 longueur = 0;
            if (!compte(longueur) || longueur > quint32(reste.size()) / sizeof(char16_t))
                return false;
            liste.append(unTexte(qsizetype(longueur)));
        }
        return reste.isEmpty();
    }
    bool lire(std::optional<QDateTime>& date)
    {
        qint64 millisecondes = 0;
        if (reste.isEmpty())
            date.reset();
        else if (reste.size() == 1)
            date = QDateTime();
        else if (reste.size() == qsizetype(sizeof(millisecondes))) {
            std::memcpy(&millisecondes, reste.data(), sizeof(millisecondes));
            date = QDateTime::fromMSecsSinceEpoch(millisecondes, Qt::UTC);
        } else
            return false;
        return true;
    }
    bool lire(QByteArray& octets)
    {
        octets = reste.toByteArray();
        return true;
    }

private:
    bool compte(quint32& nombre)
    {
        if (reste.size() < qsizetype(sizeof(nombre)))
            return false;
        std::memcpy(&nombre, reste.data(), sizeof(nombre));
        reste = reste.sliced(sizeof(nombre));
        return true;
    }
    // The next `unites` UTF-16 units (checked by the caller), copied: the block keeps no alignment.
    QString unTexte(qsizetype unites)
    {
        const qsizetype octets = unites * qsizetype(sizeof(char16_t));
        QString texte;
        if (unites > 0) {
            texte.resize(unites);
            std::memcpy(texte.data(), reste.data(), size_t(octets));
        }
        reste = reste.sliced(octets);
        return texte;
    }

    QByteArrayView reste;
};

// A block's table read once, and the packed bytes of each value through it.
class Bloc {
public:
    explicit Bloc(const QByteArray& bloc)
    {
        if (bloc.size() < tailleDeLaTable)
            return;
        std::memcpy(fins.data(), bloc.constData(), sizeof(fins));
        donnees = QByteArrayView(bloc).sliced(tailleDeLaTable);
    }

    // The bytes of the value of `bit`; none when the block holds no such value (or is damaged).
    [[nodiscard]] std::optional<QByteArrayView> octets(int bit) const
    {
        if (bit < 0 || bit >= nombreDeChamps || donnees.isNull())
            return std::nullopt;
        const quint32 debut = bit > 0 ? fins[size_t(bit - 1)] : 0;
        const quint32 fin = fins[size_t(bit)];
        if (debut > fin || qsizetype(fin) > donnees.size())
            return std::nullopt;
        return donnees.sliced(qsizetype(debut), qsizetype(fin - debut));
    }

    // The value of `bit` read back into `valeur`; false when the block holds none.
    template <class T>
    bool lire(int bit, T& valeur) const
    {
        const std::optional<QByteArrayView> lus = octets(bit);
        return lus && Lecture(*lus).lire(valeur);
    }

private:
    std::array<quint32, nombreDeChamps> fins{};
    QByteArrayView donnees;
};

} // namespace

EtatAvantLot EtatAvantLot::capturer(const Photo& photo, quint32 champs)
{
    champs &= tousLesChamps;
    EtatAvantLot etat;
    etat.champs = champs;
    if (champs == 0)
        return etat;
    // Read first (a text is made from the stored form at each read), then packed in one block.
    std::array<QString, premierBooleen> textes;
    std::array<bool, premiereListe - premierBooleen> booleens{};
    std::array<QStringList, bitDeLaDate - premiereListe> listes;
    std::optional<QDateTime> date;
    QByteArray autresLangues;
    std::array<quint32, nombreDeChamps> fins{};
    qsizetype fin = 0;
    const auto mesurer = [&](int bit, const auto& valeur) {
        if (tenu(champs, bit))
            fin += taille(valeur);
        fins[size_t(bit)] = quint32(fin);
    };
    const auto lireEtMesurer = [&](const auto& cles, auto& valeurs, int premier) {
        for (qsizetype i = 0; i < cles.size(); ++i) {
            if (tenu(champs, premier + int(i)))
                valeurs[size_t(i)] = (photo.*cles[i].lire)();
            mesurer(premier + int(i), valeurs[size_t(i)]);
        }
    };
    lireEtMesurer(clesTextes(), textes, 0);
    lireEtMesurer(clesBooleens(), booleens, premierBooleen);
    lireEtMesurer(clesListes(), listes, premiereListe);
    if (tenu(champs, bitDeLaDate))
        date = photo.dateTaken();
    mesurer(bitDeLaDate, date);
    if (tenu(champs, bitDesAutresLangues))
        autresLangues = photo.autresLangues();
    mesurer(bitDesAutresLangues, autresLangues);

    etat.valeurs = QByteArray(tailleDeLaTable + fin, Qt::Uninitialized);
    char* ou = etat.valeurs.data();
    ecrireBrut(ou, fins.data(), tailleDeLaTable);
    const auto ecrireLes = [&](const auto& valeurs, int premier) {
        for (size_t i = 0; i < valeurs.size(); ++i)
            if (tenu(champs, premier + int(i)))
                ecrire(ou, valeurs[i]);
    };
    ecrireLes(textes, 0);
    ecrireLes(booleens, premierBooleen);
    ecrireLes(listes, premiereListe);
    if (tenu(champs, bitDeLaDate))
        ecrire(ou, date);
    if (tenu(champs, bitDesAutresLangues))
        ecrire(ou, autresLangues);
    return etat;
}

void EtatAvantLot::restaurerDans(Photo& photo, quint32 seulement) const
{
    const quint32 aPoser = champs & seulement;
    const Bloc bloc(valeurs);
    const auto poserLes = [&]<class T>(const QList<Propriete<T>>& cles, int premier) {
        for (qsizetype i = 0; i < cles.size(); ++i) {
            T valeur{};
            if (tenu(aPoser, premier + int(i)) && bloc.lire(premier + int(i), valeur))
                (photo.*cles[i].poser)(valeur);
        }
    };
    poserLes(clesTextes(), 0);
    poserLes(clesBooleens(), premierBooleen);
    poserLes(clesListes(), premiereListe);
    std::optional<QDateTime> date;
    if (tenu(aPoser, bitDeLaDate) && bloc.lire(bitDeLaDate, date))
        photo.setDateTaken(date);
    if (tenu(aPoser, bitDesAutresLangues)) {
        const std::optional<QByteArrayView> autresLangues = bloc.octets(bitDesAutresLangues);
        if (autresLangues && QByteArrayView(photo.autresLangues()) != *autresLangues)
            photo.setAutresLangues(autresLangues->toByteArray());
    }
}

quint32 EtatAvantLot::champsDifferents(const EtatAvantLot& autre) const
{
    // A value held on one side only counts as different; one held on both compares its bytes.
    quint32 differents = champs & ~autre.champs;
    const Bloc mien(valeurs);
    const Bloc sien(autre.valeurs);
    for (int bit = 0; bit < nombreDeChamps; ++bit) {
        if (!tenu(champs & autre.champs, bit))
            continue;
        const std::optional<QByteArrayView> miens = mien.octets(bit);
        const std::optional<QByteArrayView> siens = sien.octets(bit);
        if (!miens || !siens || *miens != *siens)
            differents |= quint32(1) << bit;
    }
    return differents & champs;
}

bool EtatAvantLot::restaurer(const QHash<QUuid, EtatAvantLot>& etats, ModelContext& contexte)
{
    QSet<QUuid> identifiants;
    identifiants.reserve(etats.size());
    for (auto it = etats.cbegin(); it != etats.cend(); ++it)
        identifiants.insert(it.key());
    const QList<std::shared_ptr<Photo>> photos = identifiants.isEmpty()
        ? QList<std::shared_ptr<Photo>>()
        : photosAvecIdentifiants(identifiants, contexte).valeurOu({});
    for (const std::shared_ptr<Photo>& photo : photos) {
        const auto etat = etats.constFind(photo->identifier());
        if (etat != etats.cend())
            etat->restaurerDans(*photo);
    }
    return Enregistrement::save(contexte);
}
