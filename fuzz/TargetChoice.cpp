// TargetChoice.cpp: the choice of one fuzz target among those built from the
// same source (FuzzSupport.h), given by VQ_FUZZ_CHOICE; this small file is
// the only one compiled per target.
namespace fuzzsupport {
extern const char kTargetChoice[];
const char kTargetChoice[] = VQ_FUZZ_CHOICE;
} // namespace fuzzsupport
