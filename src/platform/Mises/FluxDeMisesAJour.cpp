// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Mises/FluxDeMisesAJour.h"

#include "platform/Mises/SignatureEd25519.h"
#include "platform/XML/XMLDocument.h"

namespace FluxDeMisesAJour {

// Turns the bytes of the feed into at most one build to offer. choisir parses the document, walks
// down to the channel and passes each item to lireLElement, which gives a complete element or
// nothing, so one bad item does not spoil the others. A document that cannot be read as a feed
// gives an error, while a readable one with nothing newer gives an empty optional. Signatures are
// only decoded and measured here, not verified.
const QString& espaceDuFlux()
{
    static const QString espace = QStringLiteral("https://pictavo.app/xml/mises-a-jour");
    return espace;
}

namespace {

ErreurDeMiseAJour illisible(const QString& detail)
{
    // The reader's own text goes to the details line, after the program's sentence.
    return {ErreurDeMiseAJour::Genre::fluxIllisible, QStringLiteral("La liste des mises à jour est illisible."), {},
        detail};
}

// The first child element of that local name in that namespace (empty: no namespace).
std::optional<XMLElement> enfant(const XMLElement& parent, QStringView nom, const QString& espace = {})
{
    for (const XMLElement& e : parent.elementsEnfants()) {
        if (e.nomLocal() == nom && e.uri() == espace)
            return e;
    }
    return std::nullopt;
}

// The attribute of that local name whose prefix is bound to `espace` where the element stands.
std::optional<QString> attributDansLEspace(const XMLElement& element, QStringView nom, const QString& espace)
{
    for (const XMLElement::Attribut& a : element.attributs()) {
        // In "pv:signature" the colon is at 2, so left(2) below gives "pv". An attribute without a
        // prefix is in no namespace and is passed over.
        const qsizetype deuxPoints = a.nom.indexOf(u':');
        if (deuxPoints <= 0 || a.nomLocal() != nom)
            continue;
        // The prefix is resolved rather than compared with "pv", so a feed may bind another prefix
        // to the same namespace.
        if (element.espacePourPrefixe(QStringView(a.nom).left(deuxPoints)) == espace)
            return a.valeur;
    }
    return std::nullopt;
}

// A positive integer written in decimal digits only (no sign, no space).
std::optional<qint64> entierPositif(const QString& texte)
{
    const QString t = texte.trimmed();
    // Eighteen digits reach at most 999999999999999999, below the qint64 maximum of about 9.2e18,
    // so the conversion below cannot overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    for (const QChar c : t) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const qint64 valeur = t.toLongLong();
    return valeur > 0 ? std::optional(valeur) : std::nullopt;
}

std::optional<ElementDeMiseAJour> lireLElement(const XMLElement& item)
{
    const auto version = enfant(item, u"version", espaceDuFlux());
    const auto affichee = enfant(item, u"versionAffichee", espaceDuFlux());
    const auto enclosure = enfant(item, u"enclosure");
    if (!version || !affichee || !enclosure)
        return std::nullopt;
    ElementDeMiseAJour element;
    const auto build = entierPositif(version->valeurTexte());
    // A missing attribute becomes an empty text, which entierPositif refuses like a malformed
    // number.
    const auto longueur = entierPositif(enclosure->attribut(u"length").value_or(QString()));
    if (!build || !longueur)
        return std::nullopt;
    element.build = *build;
    element.longueur = *longueur;
    element.versionAffichee = affichee->valeurTexte().trimmed();
    if (element.versionAffichee.isEmpty() || element.versionAffichee.size() > 64)
        return std::nullopt;
    element.adresse = QUrl(enclosure->attribut(u"url").value_or(QString()).trimmed(), QUrl::StrictMode);
    if (!element.adresse.isValid() || element.adresse.scheme() != u"https" || element.adresse.host().isEmpty())
        return std::nullopt;
    const QByteArray encodee
        = attributDansLEspace(*enclosure, u"signature", espaceDuFlux()).value_or(QString()).trimmed().toLatin1();
    // Without the abort option, characters outside the base64 alphabet would be skipped and a
    // damaged text could still decode. The 64 bytes take 88 characters with padding.
    const auto decodee = QByteArray::fromBase64Encoding(encodee, QByteArray::AbortOnBase64DecodingErrors);
    if (!decodee || decodee.decoded.size() != SignatureEd25519::tailleDeLaSignature)
        return std::nullopt;
    element.signature = decodee.decoded;
    return element;
}

} // namespace

std::variant<std::optional<ElementDeMiseAJour>, ErreurDeMiseAJour> choisir(const QByteArray& octets, qint64 buildActuel)
{
    auto lu = XMLDocument::lire(octets);
    if (const auto* erreur = std::get_if<ErreurXML>(&lu))
        return illisible(erreur->description());
    const auto& document = std::get<XMLDocument>(lu);
    const auto racine = document.racine();
    if (!racine || racine->nom() != u"rss")
        return illisible(QStringLiteral("no rss element"));
    const auto canal = enfant(*racine, u"channel");
    if (!canal)
        return illisible(QStringLiteral("no channel element"));
    std::optional<ElementDeMiseAJour> meilleur;
    for (const XMLElement& item : canal->elementsEnfants()) {
        if (item.nom() != u"item")
            continue;
        auto element = lireLElement(item);
        // With build 41 running and items 42, 44, 43 in that order, 42 is kept, 44 replaces it and
        // 43 is passed over. The comparison is strict, so the first of two items with the same
        // build stays.
        if (element && element->build > buildActuel && (!meilleur || element->build > meilleur->build))
            meilleur = std::move(element);
    }
    return meilleur;
}

} // namespace FluxDeMisesAJour
