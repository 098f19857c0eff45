// Links.cpp: resolving the link records of an exchange into cross references
// between stored records, and the sources and classes of the texts.
#include "edigeo/VectorData.h"

#include "edigeo/ConceptualModel.h"
#include "edigeo/Dictionary.h"
#include "edigeo/Fields.h"
#include "edigeo/ObjectClasses.h"
#include "edigeo/ReadFeedback.h"
#include "edigeo/Reader.h"

using edigeo::FieldOf;

// The key is the current header's LON followed by fields 2 and 4 of the pointer; field 1 is not
// read. With LON "EDAB01" the pointer below gives "EDAB01SeTOP_1Arc_256", sought in ArcIndex
// because field 3 is PAR. An unlisted type or an absent key gives nullptr.
cVEC* clVEC::FindLinked(QStringView pointer) const
{
    // "EDAB01;SeTOP_1;PAR;Arc_256": member identifier, record type, RID.
    const QStringView type = FieldOf(pointer, 3, u';');
    const edigeo::TextIndex<cVEC*>* index = type == u"PAR"   ? &ArcIndex
                                            : type == u"PFE" ? &FaceIndex
                                            : type == u"PNO" ? &NodeIndex
                                            : type == u"FEA" ? &FeatureIndex
                                                             : nullptr;
    if (!index)
        return nullptr;
    // LinkKey is a scratch member: truncating keeps its capacity, so repeated lookups seldom
    // allocate.
    LinkKey.truncate(0);
    if (Reader.CurrentHeader)
        LinkKey.append(QStringView(Reader.CurrentHeader->LON));
    LinkKey.append(FieldOf(pointer, 2, u';')).append(FieldOf(pointer, 4, u';'));
    const auto it = index->find(QStringView(LinkKey));
    return it == index->end() ? nullptr : it->second;
}

void clVEC::LinkTogether(const std::vector<cVEC*>& records)
{
    if (records.size() < 2)
        return;
    for (cVEC* record : records)
        for (cVEC* other : records)
            if (other != record)
                record->Linked.push_back(other);
}

int clVEC::ResolveLinks()
{
    cReadFeedback* feedback = Reader.Feedback;
    if (feedback)
        feedback->SetRange(int(PendingLinks.size()), 5);
    int count = 0;
    std::vector<cVEC*> found;
    const QStringView text(LinkText);
    for (size_t i = 0; i < PendingLinks.size(); ++i) {
        if (feedback)
            feedback->SetPosition(int(i));
        found.clear();
        // PendingLinks holds end positions in LinkPointers: with {2, 5}, link 0 takes pointers 0
        // and 1, link 1 takes 2 to 4.
        for (size_t p = i == 0 ? 0 : PendingLinks[i - 1]; p < PendingLinks[i]; ++p) {
            const stTextSpan& pointer = LinkPointers[p];
            if (pointer.length == 0)
                break;
            if (cVEC* record = FindLinked(text.mid(pointer.start, pointer.length)))
                found.push_back(record);
        }
        // A link with a single record found is counted too, though it joins nothing.
        if (!found.empty()) {
            LinkTogether(found);
            ++count;
        }
    }
    PendingLinks.clear();
    LinkPointers.clear();
    LinkText.clear();
    // Must follow the loop: texts are classed again now that the links between records are in
    // place.
    AssignClasses();
    return count;
}

// Answers 1 for every Z_1_2_2 record, whether or not a source was found, so AssignClasses classes
// it again in both cases.
int cVEC::FindTextSource(cLSCD& model)
{
    if (!Model || !Model->Dic || Model->Dic->LAB != QLatin1String("Z_1_2_2"))
        return 0;
    for (int slot = 0; slot < AttributeCount(); ++slot)
        if (AttributeCode(slot) == QLatin1String("ATR"))
            TextOf(AttributeValue(slot, false), model);
    return 1;
}

void clVEC::AssignClasses()
{
    for (auto& [key, record] : Features)
        if (record->FindTextSource(Reader.Model))
            Reader.Classes.AssignClass(*record);
}
