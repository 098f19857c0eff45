# The DXF/DWG export of a batch run goes through the DXF window.
target_link_libraries(velquen_batch PUBLIC velquen_export_other)
