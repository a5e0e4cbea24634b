object Form3: TForm3
  object dsMaster: TDataSource
    DataSet = tblMaster
  end
  object dsLines: TDataSource
    DataSet = tblLines
  end
  object Rep: TZorvane
    DataSource = dsMaster
    object Detail: TZVBand
      Height = 20
      BandType = rbDetail
    end
    object SubLines: TZVBand
      BandType = rbSubDetail
      Height = 18
      BandType = rbDetail
      Color = clWhite
    end
    object SubNotes: TZVBand
      Height = 12
    end
  end
  object Link1: TZVDetailLink
    DataSource = dsLines
    DetailBand = SubLines
    Master = Rep
    PrintBefore = False
  end
  object Link2: TZVDetailLink
    DetailBand = SubNotes
    PrintBefore = True
  end
  object Link3: TZVDetailLink
    DetailBand = NoSuchBand
    DataSource = dsNowhere
  end
  object Link4: TZVDetailLink
    Master = Detail
    DetailBand = SubLines
  end
  object Link5: TZVDetailLink
    DetailBand = NoSuchBand
    object lblInLink: TZVLabel
      Caption = 'inside'
    end
    object Link6: TZVDetailLink
      DetailBand = Detail
    end
  end
end
