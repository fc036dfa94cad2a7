// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/XML/XMLElement.h"

#include "platform/XML/CaracteresXML.h"
#include "platform/XML/NoeudPugi.h"

namespace {
using NoeudPugi::estDeclaration;

// XML 1.0 refuses these characters even as references, so a value holding one would make the
// output unreadable. Removing U+0000 also keeps it from ending the C string early.
QByteArray utf8Permis(const QString& texte)
{
    return sansCaracteresInterditsEnXML(texte).toUtf8();
}

// The "xml" prefix is bound to this namespace without any declaration.
const QString espaceXml = QStringLiteral("http://www.w3.org/XML/1998/namespace");
} // namespace

QString XMLElement::Attribut::nomLocal() const
{
    return NoeudPugi::apresLePrefixe(nom).toString();
}

// Matches the full name as written, prefix included. An attribute with an empty value gives an
// empty string, not nullopt; a namespace declaration gives nullopt.
std::optional<QString> XMLElement::attribut(QStringView nom) const
{
    const pugi::xml_attribute trouve = pugi::xml_node(noeud_).attribute(nom.toUtf8().constData());
    if (!trouve || estDeclaration(trouve))
        return std::nullopt;
    return NoeudPugi::texte(trouve.value());
}

QList<XMLElement::Attribut> XMLElement::attributs() const
{
    QList<Attribut> liste;
    for (const pugi::xml_attribute& attribut : pugi::xml_node(noeud_).attributes()) {
        if (!estDeclaration(attribut))
            liste.append({NoeudPugi::texte(attribut.name()), NoeudPugi::texte(attribut.value())});
    }
    return liste;
}

QList<std::pair<QString, QString>> XMLElement::espacesDeclares() const
{
    QList<std::pair<QString, QString>> liste;
    for (const pugi::xml_attribute& attribut : pugi::xml_node(noeud_).attributes()) {
        if (estDeclaration(attribut)) {
            const char* nom = attribut.name();
            // In "xmlns:p" the prefix starts at index 6, after the colon; a plain "xmlns" gives an
            // empty prefix.
            liste.append({NoeudPugi::texte(nom[5] == ':' ? nom + 6 : ""), NoeudPugi::texte(attribut.value())});
        }
    }
    return liste;
}

std::optional<QString> XMLElement::espacePourPrefixe(QStringView prefixe) const
{
    if (prefixe == u"xml")
        return espaceXml;
    const QByteArray declaration = NoeudPugi::declarationDe(prefixe).toUtf8();
    // Goes from this element up to the root, so the nearest declaration wins; the document node is
    // not an element and ends the loop. An empty prefix looks for "xmlns".
    for (pugi::xml_node noeud(noeud_); noeud.type() == pugi::node_element; noeud = noeud.parent()) {
        if (const pugi::xml_attribute trouve = noeud.attribute(declaration.constData()))
            return NoeudPugi::texte(trouve.value());
    }
    return std::nullopt;
}

XMLElement XMLElement::ajouterElement(const QString& nom, const QString& texte)
{
    pugi::xml_node enfant = pugi::xml_node(noeud_).append_child(nom.toUtf8().constData());
    const XMLElement element(enfant.internal_object());
    // Empty text adds no text node, so the element stays without children.
    if (!texte.isEmpty())
        enfant.append_child(pugi::node_pcdata).set_value(utf8Permis(texte).constData());
    return element;
}

void XMLElement::definirAttribut(const QString& nom, const QString& valeur)
{
    pugi::xml_node noeud(noeud_);
    const QByteArray nomUtf8 = nom.toUtf8();
    pugi::xml_attribute attribut = noeud.attribute(nomUtf8.constData());
    // An existing attribute keeps its place and gets the new value, so no name appears twice.
    if (!attribut)
        attribut = noeud.append_attribute(nomUtf8.constData());
    attribut.set_value(utf8Permis(valeur).constData());
}

void XMLElement::retirerAttribut(QStringView nom)
{
    pugi::xml_node noeud(noeud_);
    const pugi::xml_attribute attribut = noeud.attribute(nom.toUtf8().constData());
    // Namespace declarations stay, since names below may rely on their prefix; a missing attribute
    // changes nothing.
    if (attribut && !estDeclaration(attribut))
        noeud.remove_attribute(attribut);
}

void XMLElement::declarerEspace(const QString& prefixe, const QString& uri)
{
    pugi::xml_node noeud(noeud_);
    const QByteArray nom = NoeudPugi::declarationDe(prefixe).toUtf8();
    pugi::xml_attribute attribut = noeud.attribute(nom.constData());
    // A prefix already declared here just gets the new URI.
    if (!attribut) {
        // After the last declaration, before the first attribute.
        pugi::xml_attribute derniere;
        for (const pugi::xml_attribute& existant : noeud.attributes()) {
            if (estDeclaration(existant))
                derniere = existant;
        }
        // With "xmlns" and "id" present, "xmlns:p" goes between them; without any declaration it
        // goes first.
        attribut = derniere ? noeud.insert_attribute_after(nom.constData(), derniere)
                            : noeud.prepend_attribute(nom.constData());
    }
    attribut.set_value(utf8Permis(uri).constData());
}

// pugixml removes only a direct child of this element, and destroys its whole subtree: handles
// into it must not be used afterwards.
void XMLElement::retirer(const XMLNode& enfant)
{
    pugi::xml_node(noeud_).remove_child(pugi::xml_node(enfant.noeud_));
}

// The node itself stays, so its attributes, its children and the handles to it are kept.
void XMLElement::renommer(const QString& nom)
{
    pugi::xml_node(noeud_).set_name(nom.toUtf8().constData());
}

void XMLElement::definirTexte(const QString& texte)
{
    pugi::xml_node noeud(noeud_);
    // Every child goes, elements and comments included, so handles to them become invalid.
    noeud.remove_children();
    if (!texte.isEmpty())
        noeud.append_child(pugi::node_pcdata).set_value(utf8Permis(texte).constData());
}
