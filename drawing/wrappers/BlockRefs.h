#pragma once
// BlockRefs.h: the block-reference wrapper cBlockRef (type 105), an insertion
// of a block at a point with scale and rotation, and the attribute wrapper
// cAtt (type 120). The reader inserts class symbols through cBlockRef::Add;
// the exporters read insertion points, angles and attribute values.
#include "drawing/wrappers/Entity.h"

#include <QSet>

class cBlockRef : public cEnt {
public:
    cBlockRef() = default;
    explicit cBlockRef(LcHandle handle) : cEnt(handle) {}

    // Adds a reference to `shown` in the block, binds the wrapper to it and
    // writes z (on the null handle too when refused); answers the handle.
    LcHandle Add(LcHandle block, LcHandle shown, double x, double y, double z, double scale, double angle);
    double GetX() const;                    // 3532
    void SetX(double x);
    double GetY() const;                    // 3533
    void SetY(double y);
    double GetAngle() const;                // 3540, radians
    void SetAngle(double angle);
    void SetRefBlock(LcHandle block);       // 3531
    // The block shown (slot 5) under the name other parts use.
    LcHandle GetBlock() const { return GetRefBlock(); }
    double GetFloat3536() const;
    double GetFloat3537() const;

    // The attribute walk; each answer is kept in the attribute cursor.
    LcHandle FirstAttribute();
    LcHandle NextAttribute();
    // The values of all attributes, each followed by "|"; " " without any.
    QString GetAttributeValues();
    // Writes the value into int property 3010 of every entity of the block
    // shown, reaching into nested references; references get none.
    void SetBlockInt3010(int32_t value);

    // ---- Slots
    LcHandle GetRefBlock() const override;           // 5: 3531
    int32_t SetZ(double z) override;                 // 9: 3035
    // 6: erases the references this one lists under "SCO" in its data
    // string (and theirs), then itself.
    int32_t Erase(int32_t flag) override;
    void DrawInPixels(LcHandle window, LcDeviceContext dc, int32_t colour, int32_t width) override;
    int32_t GetVertex(int32_t i, double& x, double& y, double& z, int32_t& flag) override;
    int32_t SetVertex(int32_t i, int32_t flag, double x, double y, double z) override;
    // 16: the insertion point, then the angle and the two scales of the box
    // the symbol carries there (as a text's), and each attribute as a text;
    // answers 1.
    int32_t TransformPoints(TransformCallback callback) override;
    // 17: removes "SCO" from the references listed under this one's "SCO".
    void Explode() override;
    double Compare(LcHandle other, double& dx, double& dy, int32_t useGiven, double tolerance) override;
    int32_t SameGeometry(LcHandle other, double tolerance) override;
    // 21: the block of the source's block name in this reference's drawing.
    void ImportDependencies(LcHandle source) override;
    int32_t ListAttributes(StringObjectList& list) override;

    // How deep the dependents of "SCO" and nested blocks are followed.
    static constexpr int kMaxDepth = 64;

private:
    // The live block references listed under "SCO", in list order.
    QList<LcHandle> Dependents() const;
    int32_t EraseVisiting(int32_t flag, QSet<LcHandle>& visited, int depth);
    void SetBlockInt3010Visiting(int32_t value, QSet<LcHandle>& blocks, int depth);

    LcHandle attribute_ = 0;
};

class cAtt : public cEnt {
public:
    cAtt() = default;
    explicit cAtt(LcHandle handle) : cEnt(handle) {}

    QString GetValue() const;               // 3505
    QString GetText3503() const;
    QString GetText3504() const;
    // 3502 read as text: the text the engine shows for it.
    QString GetText3502() const;

    LcHandle GetTextStyle() const override;          // 3: 3502
    // 16: the insertion point, and the angle, height and width factor of
    // the box the attribute carries there, as a text's.
    int32_t TransformPoints(TransformCallback callback) override;
    void ImportDependencies(LcHandle source) override;
};
