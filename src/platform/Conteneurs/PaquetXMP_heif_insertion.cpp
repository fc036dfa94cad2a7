// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Conteneurs/PaquetXMPRoutes.h"

#include "platform/Conteneurs/LecteurDeBoite.h"
#include "platform/Conteneurs/Octets.h"

#include <algorithm>

namespace PaquetXMP {

namespace {

// Writes an XMP packet into a HEIF file, trying to replace an existing one first and adding a new
// item only when none is found. Insertion reads the item tables in `meta`, picks a free item
// number, builds the new entries and from them works out how much `meta` grows. That growth must
// be known before the offsets in `iloc` are shifted and before the packet's own offset is set. The
// packet then goes into an `mdat` box appended to the file, and the result is read back before it
// is returned.
constexpr qint64 maximum16 = 0xFFFF;
constexpr qint64 maximum32 = 0xFFFFFFFF;
const QByteArray typeDeContenuXMP("application/rdf+xml");

// Whether a value fits an unsigned field of `largeur` bytes: 65535 fits 2 bytes, 65536 does not.
// Width 0 takes only 0. Width 8 is tested apart because a shift by 64 bits is undefined.
bool tient(qint64 valeur, int largeur)
{
    return valeur >= 0 && (largeur >= 8 || valeur < (qint64(1) << (8 * largeur)));
}

// A field of `iloc` that locates bytes of the file: where it lies and what it holds.
struct ChampDeDecalage {
    // Counted from the start of the file, so the start of `iloc` must be subtracted before writing
    // into a copy of that box.
    qint64 position = 0;
    int largeur = 0;
    qint64 valeur = 0;
};

struct EntreeIloc {
    qint64 numero = 0;
    // How offsets are counted: 0 means from the start of the file, the only method whose offsets
    // an insertion shifts.
    int construction = 0;
    // 0 means that the data lies in this same file.
    qint64 reference = 0;
    ChampDeDecalage base;
    QList<ChampDeDecalage> etendues; // their offset fields
};

struct Iloc {
    int version = 0;
    int largeurDecalage = 0;
    int largeurLongueur = 0;
    int largeurBase = 0;
    int largeurIndex = 0;
    int largeurNumero = 2;
    // File position of the entry count, kept so that the count can be raised in place.
    qint64 champNombre = 0;
    qint64 nombre = 0;
    QList<EntreeIloc> entrees;
};

// Reads the whole table in field order, because each width depends on the version and on the sizes
// read first. A failed read or a version above 2 gives nothing rather than a partial table.
std::optional<Iloc> lireIloc(const QByteArray& fichier, const Boite& boite)
{
    Iloc iloc;
    LecteurDeBoite lecteur(fichier, boite.corps, boite.fin);
    const auto version = lecteur.lire(1);
    const auto drapeaux = lecteur.lire(3);
    const auto largeurs = lecteur.lire(1);
    const auto autresLargeurs = lecteur.lire(1);
    if (!version || !drapeaux || !largeurs || !autresLargeurs || *version > 2)
        return std::nullopt;
    iloc.version = int(*version);
    // Each byte packs two widths, counted in bytes: 0x48 gives 4 for offsets and 8 for lengths.
    iloc.largeurDecalage = int(*largeurs >> 4);
    iloc.largeurLongueur = int(*largeurs & 0x0F);
    iloc.largeurBase = int(*autresLargeurs >> 4);
    // Version 0 has no extent index, so these four bits are ignored there.
    iloc.largeurIndex = iloc.version == 0 ? 0 : int(*autresLargeurs & 0x0F);
    iloc.largeurNumero = iloc.version < 2 ? 2 : 4;
    const auto nombre = lecteur.lireChamp(iloc.largeurNumero, iloc.champNombre);
    if (!nombre)
        return std::nullopt;
    iloc.nombre = *nombre;
    for (qint64 i = 0; i < iloc.nombre; ++i) {
        EntreeIloc entree;
        const auto numero = lecteur.lire(iloc.largeurNumero);
        // Version 0 has no construction field; reading one would shift every later field by two
        // bytes.
        const auto methode = iloc.version == 0 ? std::optional<qint64>(0) : lecteur.lire(2);
        const auto reference = lecteur.lire(2);
        const auto base = lecteur.lireChamp(iloc.largeurBase, entree.base.position);
        const auto etendues = lecteur.lire(2);
        if (!numero || !methode || !reference || !base || !etendues)
            return std::nullopt;
        entree.numero = *numero;
        entree.construction = int(*methode & 0x0F);
        entree.reference = *reference;
        entree.base.largeur = iloc.largeurBase;
        entree.base.valeur = *base;
        for (qint64 e = 0; e < *etendues; ++e) {
            ChampDeDecalage decalage{0, iloc.largeurDecalage, 0};
            const auto index = lecteur.lire(iloc.largeurIndex);
            const auto d = lecteur.lireChamp(iloc.largeurDecalage, decalage.position);
            const auto longueur = lecteur.lire(iloc.largeurLongueur);
            if (!index || !d || !longueur)
                return std::nullopt;
            // Only the offset is kept: growth moves the data without changing its length.
            decalage.valeur = *d;
            entree.etendues.append(decalage);
        }
        iloc.entrees.append(entree);
    }
    return iloc;
}

// The item numbers that `iinf` declares, and where its entry count lies.
struct Iinf {
    int largeurDuCompte = 2;
    qint64 compte = 0;
    qint64 plusGrandNumero = 0;
};

std::optional<Iinf> lireIinf(const QByteArray& fichier, const Boite& boite)
{
    Iinf iinf;
    LecteurDeBoite lecteur(fichier, boite.corps, boite.fin);
    const auto version = lecteur.lire(4);
    if (!version)
        return std::nullopt;
    // The version is the top byte of the four just read, the flags being the other three. Version
    // 0 counts entries on 16 bits, later ones on 32.
    iinf.largeurDuCompte = (*version >> 24) == 0 ? 2 : 4;
    const auto compte = lecteur.lire(iinf.largeurDuCompte);
    if (!compte)
        return std::nullopt;
    iinf.compte = *compte;
    for (const Boite& infe : boites(fichier, lecteur.position(), boite.fin)) {
        if (infe.type != QLatin1String("infe"))
            continue;
        LecteurDeBoite entree(fichier, infe.corps, infe.fin);
        const auto versionEtDrapeaux = entree.lire(4);
        if (!versionEtDrapeaux)
            return std::nullopt;
        // From version 3 on, an `infe` box holds a 32-bit item number.
        const auto numero = entree.lire((*versionEtDrapeaux >> 24) >= 3 ? 4 : 2);
        if (!numero)
            return std::nullopt;
        iinf.plusGrandNumero = std::max(iinf.plusGrandNumero, *numero);
    }
    return iinf;
}

// The box with its size field set to `taille`: 32 bits, or 64 bits when it has a large size.
std::optional<QByteArray> avecTaille(QByteArray boite, qint64 entete)
{
    const qint64 taille = boite.size();
    // A 16-byte header is a 32-bit size, the type, then the 64-bit size at offset 8. The 32-bit
    // field is left as it is, since it marks the large form.
    if (entete == 16) {
        Octets::ecrireEntier(boite, 8, quint64(taille), 8, false);
        return boite;
    }
    if (taille > maximum32)
        return std::nullopt;
    Octets::ecrireEntier(boite, 0, quint64(taille), 4, false);
    return boite;
}

// Big-endian bytes of a field. Width 0 gives an empty array, so optional fields drop out of the
// concatenations below.
QByteArray champ(qint64 valeur, int largeur)
{
    QByteArray octets(largeur, '\0');
    Octets::ecrireEntier(octets, 0, quint64(valeur), largeur, false);
    return octets;
}

// The size counts the 8 bytes of header: a 6-byte body makes a box of 14.
QByteArray boite(const char* type, const QByteArray& corps)
{
    return Octets::grandBoutiste32(quint32(8 + corps.size())) + QByteArray(type, 4) + corps;
}

QByteArray copie(const QByteArray& fichier, const Boite& b)
{
    return fichier.sliced(b.debut, b.fin - b.debut);
}

} // namespace

ResultatDeFormat<QByteArray> insererHEIF(const QByteArray& fichier, const QByteArray& paquet)
{
    const QList<Boite> racine = boites(fichier, 0, fichier.size());
    if (racine.isEmpty() || racine.first().type != QLatin1String("ftyp"))
        return EchecDeFormat::formatInattendu;
    // The boxes must cover the file to its last byte, since a new one is appended there.
    if (racine.last().fin != fichier.size())
        return EchecDeFormat::structureInvalide;
    // A movie track locates its samples with offsets of its own that this code does not move.
    if (premiere(racine, QLatin1String("moov")))
        return EchecDeFormat::nonExtensible;
    const Boite* meta = premiere(racine, QLatin1String("meta"));
    if (!meta || meta->fin - meta->corps < 4)
        return EchecDeFormat::introuvable;
    // Four bytes of version and flags come before the children of `meta`.
    const QList<Boite> enfants = boites(fichier, meta->corps + 4, meta->fin);
    if (enfants.isEmpty() || enfants.last().fin != meta->fin)
        return EchecDeFormat::structureInvalide;
    const Boite* boiteIinf = premiere(enfants, QLatin1String("iinf"));
    const Boite* boiteIloc = premiere(enfants, QLatin1String("iloc"));
    const Boite* boitePitm = premiere(enfants, QLatin1String("pitm"));
    const Boite* boiteIref = premiere(enfants, QLatin1String("iref"));
    if (!boiteIinf || !boiteIloc || !boitePitm)
        return EchecDeFormat::introuvable;
    // An XMP item this code cannot reach must not get a twin.
    if (numeroDeLElementXMP(fichier, *boiteIinf))
        return EchecDeFormat::introuvable;

    const auto iinf = lireIinf(fichier, *boiteIinf);
    const auto iloc = lireIloc(fichier, *boiteIloc);
    LecteurDeBoite lecteurPitm(fichier, boitePitm->corps, boitePitm->fin);
    const qint64 versionPitm = lecteurPitm.lire(4).value_or(0);
    const std::optional<qint64> primaire = lecteurPitm.lire((versionPitm >> 24) == 0 ? 2 : 4);
    int versionIref = 0;
    if (boiteIref) {
        const auto version = Octets::entierGrandBoutiste(fichier, boiteIref->corps, 1);
        if (boiteIref->fin - boiteIref->corps < 4 || !version || *version > 1)
            return EchecDeFormat::structureInvalide;
        versionIref = int(*version);
    }
    if (!iinf || !iloc || !primaire)
        return EchecDeFormat::structureInvalide;

    // Both tables are searched, as either may hold a number the other lacks: with maxima of 50 and
    // 52 the new item gets 53.
    qint64 numero = iinf->plusGrandNumero;
    for (const EntreeIloc& entree : iloc->entrees)
        numero = std::max(numero, entree.numero);
    ++numero;
    const bool numeroCourt = numero <= maximum16;
    // An existing version 0 `iref` holds 16-bit numbers, and it is extended here without being
    // widened.
    if (!numeroCourt && boiteIref && versionIref == 0)
        return EchecDeFormat::tropGrand;
    // Existing field widths are kept, so the new number, both raised counts and the packet length
    // must fit them. A zero width for offsets or lengths could not locate the packet.
    if (!tient(numero, iloc->largeurNumero) || !tient(iloc->nombre + 1, iloc->largeurNumero)
        || !tient(iinf->compte + 1, iinf->largeurDuCompte) || iloc->largeurDecalage == 0 || iloc->largeurLongueur == 0
        || !tient(paquet.size(), iloc->largeurLongueur) || paquet.isEmpty())
        return EchecDeFormat::tropGrand;
    if (!boiteIref)
        versionIref = numeroCourt && *primaire <= maximum16 ? 0 : 1;
    const int largeurReference = versionIref == 0 ? 2 : 4;
    if (!tient(*primaire, largeurReference))
        return EchecDeFormat::tropGrand;

    // The new entries.
    const QByteArray infe = boite("infe",
        champ(numeroCourt ? 2 : 3, 1) + champ(0, 3) + champ(numero, numeroCourt ? 2 : 4) + champ(0, 2) + "mime"
            + QByteArray(1, '\0') + typeDeContenuXMP + QByteArray(1, '\0'));
    // One reference from the new item to the primary one, which marks the packet as describing
    // that image. With 16-bit numbers it takes 14 bytes.
    const QByteArray cdsc
        = boite("cdsc", champ(numero, largeurReference) + champ(1, 2) + champ(*primaire, largeurReference));
    const QByteArray iref = boite("iref", champ(versionIref, 1) + champ(0, 3) + cdsc);
    // Must match, byte for byte, the entry appended to `nouvelIloc` below. In version 1 with
    // 4-byte offsets and lengths and no base, it is 2+2+2+0+2+0+4+4 = 16.
    const qint64 longueurEntreeIloc = iloc->largeurNumero + (iloc->version == 0 ? 0 : 2) + 2 + iloc->largeurBase + 2
        + iloc->largeurIndex + iloc->largeurDecalage + iloc->largeurLongueur;
    // With a short number `infe` takes 41 bytes, so a 16-byte entry and a 14-byte `cdsc` give 71.
    // Without an `iref`, the 12 bytes that wrap the reference are added, giving 83.
    const qint64 croissance = infe.size() + longueurEntreeIloc + (boiteIref ? cdsc.size() : iref.size());

    // Everything after `meta` moves by the growth: so do the offsets that point there.
    QByteArray nouvelIloc = copie(fichier, *boiteIloc);
    const auto deplacer = [&](const ChampDeDecalage& c) {
        const qint64 nouvelle = c.valeur + croissance;
        if (!tient(nouvelle, c.largeur))
            return false;
        Octets::ecrireEntier(nouvelIloc, c.position - boiteIloc->debut, quint64(nouvelle), c.largeur, false);
        return true;
    };
    for (const EntreeIloc& entree : iloc->entrees) {
        // These offsets do not count from the start of this file, so growth leaves them valid.
        if (entree.construction != 0 || entree.reference != 0)
            continue;
        // Moving the base moves all its extents with it; shifting them too would count the growth
        // twice.
        if (entree.base.largeur > 0 && entree.base.valeur >= meta->fin) {
            if (!deplacer(entree.base))
                return EchecDeFormat::tropGrand;
            continue;
        }
        for (const ChampDeDecalage& etendue : entree.etendues) {
            // Here the base stays, so each extent is judged by its absolute start. If `meta` ends
            // at 400 and grows by 71, data at 1000 goes to 1071 while data before `meta` stays.
            const auto debut = Octets::somme(entree.base.valeur, etendue.valeur);
            if (!debut)
                return EchecDeFormat::structureInvalide;
            if (*debut >= meta->debut && *debut < meta->fin)
                return EchecDeFormat::nonExtensible; // bytes inside `meta` itself
            if (*debut >= meta->fin && !deplacer(etendue))
                return EchecDeFormat::tropGrand;
        }
    }

    // The packet follows the 8-byte header of the new `mdat`: a file of 10000 bytes growing by 71
    // puts it at 10079.
    const qint64 tailleAvantLePaquet = fichier.size() + croissance;
    const qint64 decalageDuPaquet = tailleAvantLePaquet + 8;
    if (paquet.size() + 8 > maximum32 || !tient(decalageDuPaquet, iloc->largeurDecalage))
        return EchecDeFormat::tropGrand;
    Octets::ecrireEntier(
        nouvelIloc, iloc->champNombre - boiteIloc->debut, quint64(iloc->nombre + 1), iloc->largeurNumero, false);
    // Method, reference and base are all 0, so the single extent's offset is absolute.
    nouvelIloc += champ(numero, iloc->largeurNumero) + (iloc->version == 0 ? QByteArray() : champ(0, 2)) + champ(0, 2)
        + champ(0, iloc->largeurBase) + champ(1, 2) + champ(0, iloc->largeurIndex)
        + champ(decalageDuPaquet, iloc->largeurDecalage) + champ(paquet.size(), iloc->largeurLongueur);

    // Keeps the header of `meta` with its version and flags; its size is set once all the children
    // are in.
    QByteArray nouveauMeta = fichier.sliced(meta->debut, enfants.first().debut - meta->debut);
    for (const Boite& enfant : enfants) {
        std::optional<QByteArray> octets = copie(fichier, enfant);
        // Boxes are matched by position, not type, so a second box of the same type is copied
        // unchanged.
        if (enfant.debut == boiteIinf->debut) {
            // The count lies after the box header and four bytes of version and flags.
            Octets::ecrireEntier(
                *octets, 4 + (enfant.corps - enfant.debut), quint64(iinf->compte + 1), iinf->largeurDuCompte, false);
            octets = avecTaille(*octets + infe, enfant.corps - enfant.debut);
        } else if (enfant.debut == boiteIloc->debut) {
            octets = avecTaille(nouvelIloc, enfant.corps - enfant.debut);
        } else if (boiteIref && enfant.debut == boiteIref->debut) {
            octets = avecTaille(*octets + cdsc, enfant.corps - enfant.debut);
        }
        if (!octets)
            return EchecDeFormat::tropGrand;
        nouveauMeta += *octets;
    }
    if (!boiteIref)
        nouveauMeta += iref;
    const auto metaFinal = avecTaille(nouveauMeta, meta->corps - meta->debut);
    if (!metaFinal)
        return EchecDeFormat::tropGrand;

    QByteArray nouveau = fichier.first(meta->debut) + *metaFinal + fichier.sliced(meta->fin);
    // A last box that ran "to the end of the file" would take in the box appended after it.
    const Boite& derniere = racine.last();
    // When `meta` itself is the last box, `avecTaille` has already given it an explicit size.
    if (derniere.jusquALaFin && derniere.debut != meta->debut) {
        const qint64 taille = derniere.fin - derniere.debut;
        if (taille > maximum32)
            return EchecDeFormat::tropGrand;
        // A last box after `meta` has moved by the growth; one before it has not.
        const qint64 position = derniere.debut > meta->debut ? derniere.debut + croissance : derniere.debut;
        Octets::ecrireEntier(nouveau, position, quint64(taille), 4, false);
    }
    nouveau += Octets::grandBoutiste32(quint32(paquet.size() + 8)) + "mdat" + paquet;

    // Finding the same bytes through the normal reader proves that the tables lead to the packet;
    // otherwise no file is returned.
    const auto relu = elementHEIF(nouveau);
    if (!relu || nouveau.sliced(relu->paquet.debut, relu->paquet.taille()) != paquet)
        return EchecDeFormat::resultatInvalide;
    return nouveau;
}

ResultatDeFormat<QByteArray> ecrireHEIF(const QByteArray& fichier, const QByteArray& paquet)
{
    auto remplace = remplacerHEIF(fichier, paquet);
    // Any other failure is returned as it is: only a packet not found leads to an insertion.
    if (remplace || remplace.echec() != EchecDeFormat::introuvable)
        return remplace;
    return insererHEIF(fichier, paquet);
}

} // namespace PaquetXMP
